// The service's parts, made in the order they depend on each other and
// stopped in the reverse: the storage, the password hasher, the login
// limiter, the hash pool, the teachers' pages and the service over them. What the serve command,
// the tests, the fuzzer and the benchmarks all put together.
#pragma once

#include <cstdint>
#include <functional>

#include "server/http/host_rule.h"
#include "server/rules/hash_pool.h"
#include "server/rules/login_limiter.h"
#include "server/rules/passwords.h"
#include "server/service.h"
#include "server/storage/database_choice.h"
#include "server/teacher/pages.h"

namespace server {

struct ServiceSettings {
    DatabaseChoice database{};
    int databaseConnections = 1;
    sqlite::WriteGrouping grouping{};
    HashLimits hashing = HashLimits::interactive();
    unsigned hashWorkers = 2;
    HashPool::Clock::duration maxHashWait = std::chrono::seconds(3);
    LoginLimits login{};
    HostRule hosts{};
    /// Served behind TLS: the teachers' session cookie is Secure.
    bool secureCookies = false;
    std::function<std::int64_t()> now{};  ///< seconds since the epoch
    Service::Log log{};
};

struct ServiceParts {
    explicit ServiceParts(const ServiceSettings& settings);

    OpenedDatabase database;
    Storage& storage;
    PasswordHasher passwords;
    LoginLimiter& limiter;
    /// Before the pool: the pool's workers finish with the pages' jobs
    /// before the pages go.
    TeacherPages pages;
    HashPool hashes;
    Service service;

private:
    /// What the scripts and the pages share (the pool is referred to, not
    /// used, before it is made).
    ServiceContext shared(const ServiceSettings& settings) { return {storage, passwords, hashes, limiter, settings.now}; }
};

}  // namespace server
