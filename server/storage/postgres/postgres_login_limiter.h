// The login limiter's counts in the PostgreSQL database, so that every
// instance of the service on it sees every failed login: a name tried on
// one instance and then on another is delayed on both. One row per name or
// address, changed under its row lock by the same rule as in memory
// (AttemptCount), so that failures at the same moment on two instances
// both count.
#pragma once

#include <atomic>

#include "server/rules/login_limiter.h"
#include "server/storage/postgres/postgres_pool.h"

namespace server {

class PostgresLoginLimiter : public LoginLimiter {
public:
    /// Uses connections of `pool`, which must outlive it.
    PostgresLoginLimiter(pg::ConnectionPool& pool, LoginLimits limits);

    LoginHold hold(std::string_view name, std::string_view address, std::int64_t now) override;
    void failed(std::string_view name, std::string_view address, std::int64_t now) override;
    void succeeded(std::string_view name, std::int64_t now) override;

private:
    /// Drops the rows with nothing left to remember, now and then.
    void forgetOld(std::int64_t now);

    pg::ConnectionPool& pool_;
    LoginLimits limits_;
    std::atomic<unsigned> failuresSinceForgetting_{0};
};

}  // namespace server
