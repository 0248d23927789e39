// `velkaria-server [options]`: serves the platform until SIGINT or SIGTERM.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "server/http/http_server.h"
#include "server/http/public_url.h"
#include "server/rules/hash_pool.h"
#include "server/rules/login_limiter.h"
#include "server/rules/passwords.h"
#include "server/storage/database_choice.h"

namespace server {

/// The number of cores, from 1 to 64.
unsigned defaultHashWorkers();

/// One connection per request thread, and two for the hash workers
/// however many they are: a worker holds one only for the read and the
/// write around a hash, a small part of the hash's time, and a database
/// server takes a limited number of connections from all its instances.
unsigned defaultDatabaseConnections(unsigned threads, unsigned hashWorkers);

struct ServeOptions {
    HttpServerOptions http;
    /// --max-connections; when not given, as many as the open-file limit
    /// allows.
    std::optional<unsigned> maxConnections;
    DatabaseChoice database;
    /// --database-connections; when not given, defaultDatabaseConnections.
    std::optional<unsigned> databaseConnections;
    /// --max-hashes: one hash per core at once, by default.
    unsigned hashWorkers = defaultHashWorkers();
    unsigned maxHashWaitSeconds = 3;
    /// --hash-memory and --hash-passes: what new password hashes cost.
    HashLimits hashing = HashLimits::recommended();
    LoginLimits login;
    std::vector<std::string> allowedHosts;
    bool logRequests = false;
    /// How long the request ids of reports are kept: longer than any app
    /// holds a report back, so that a resend is always recognised.
    int requestIdDays = 400;
    /// How people reach the service, when not at the address it listens on
    /// (behind a TLS proxy): --public-url.
    std::optional<PublicUrl> publicUrl;
};

/// The options from the words after the program's name; nullopt (with a
/// message on `err`) when they are wrong. `--help` prints the usage on `out`
/// and gives nullopt too, with `helpShown` set.
std::optional<ServeOptions> parseServeOptions(const std::vector<std::string>& args, std::ostream& out,
                                              std::ostream& err, bool& helpShown);

/// Opens the storage, listens, prints "listening on URL" on `out` and
/// serves until SIGINT or SIGTERM. Returns the exit status.
int serve(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace server
