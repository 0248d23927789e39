#include "server/service_parts.h"

namespace server {

namespace {

/// Makes the hash that logins for unknown names are checked against, and
/// times it: it tells the pool how long a hash takes on this machine.
HashPool::Clock::duration oneHash(const PasswordHasher& passwords) {
    auto started = HashPool::Clock::now();
    passwords.unknownUserHash();
    return HashPool::Clock::now() - started;
}

}  // namespace

ServiceParts::ServiceParts(const ServiceSettings& settings)
    : database(openDatabase(settings.database, settings.databaseConnections, settings.login, settings.grouping)),
      storage(*database.storage),
      passwords(settings.hashing),
      limiter(*database.limiter),
      pages({shared(settings), settings.secureCookies, {}, settings.log}),
      hashes({settings.hashWorkers, settings.maxHashWait, oneHash(passwords)}),
      service(shared(settings), settings.log, settings.hosts, &pages) {}

}  // namespace server
