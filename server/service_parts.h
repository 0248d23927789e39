// The service's parts, made in the order they depend on each other and
// stopped in the reverse: the storage, the password hasher, the login
// limiter, the teachers' pages, the hash pool, the delayed calls and the
// service over them. What the serve command,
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
    HashLimits hashing = HashLimits::recommended();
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
    /// After the pool: the logins still waiting here join the pool's queue
    /// when it stops, and are answered from there.
    DelayedCalls delayed;
    Service service;

private:
    /// What the scripts and the pages share (the pool and the delayed calls
    /// are referred to, not used, before they are made).
    ServiceContext shared(const ServiceSettings& settings) {
        return {storage, passwords, hashes, limiter, delayed, settings.now};
    }
};

}  // namespace server
