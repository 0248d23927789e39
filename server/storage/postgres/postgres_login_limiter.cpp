#include "server/storage/postgres/postgres_login_limiter.h"

namespace server {

using pg::Connection;
using pg::ConnectionPool;
using pg::Result;

namespace {

// The two kinds of key, as the table holds them.
constexpr int nameKind = 0;
constexpr int addressKind = 1;

/// Counts one failure of `key` under its row lock: the upsert takes the lock
/// and gives the count as it stands, the rule moves it on, the update
/// stores it, all in the caller's transaction.
void countFailure(Connection& db, int kind, std::string_view key, std::int64_t now, int threshold,
                  const LoginLimits& limits) {
    Result row = db.exec("INSERT INTO login_failures (kind, key, failures, window_start, delayed_until)"
                         " VALUES ($1, $2, 0, 0, 0)"
                         " ON CONFLICT (kind, key) DO UPDATE SET failures = login_failures.failures"
                         " RETURNING failures, window_start, delayed_until",
                         {kind, key});
    AttemptCount count{static_cast<int>(row.integer(0, 0)), row.integer(0, 1), row.integer(0, 2)};
    count.fail(now, threshold, limits);
    db.exec("UPDATE login_failures SET failures = $3, window_start = $4, delayed_until = $5"
            " WHERE kind = $1 AND key = $2",
            {kind, key, count.failures, count.windowStart, count.delayedUntil});
}

}  // namespace

PostgresLoginLimiter::PostgresLoginLimiter(ConnectionPool& pool, LoginLimits limits) : pool_(pool), limits_(limits) {}

LoginHold PostgresLoginLimiter::hold(std::string_view name, std::string_view address, std::int64_t now) {
    return pool_.run(ConnectionPool::Rerun::IfLost, [&](Connection& db) {
        Result delayed = db.exec("SELECT kind FROM login_failures WHERE delayed_until > $3 AND"
                                 " ((kind = $4 AND key = $1) OR (kind = $5 AND key = $2))",
                                 {name, address, now, nameKind, addressKind});
        bool nameDelayed = false, addressDelayed = false;
        for (int row = 0; row < delayed.rows(); ++row) {
            (delayed.integer(row, 0) == nameKind ? nameDelayed : addressDelayed) = true;
        }
        return holdFor(nameDelayed, addressDelayed, limits_);
    });
}

void PostgresLoginLimiter::failed(std::string_view name, std::string_view address, std::int64_t now) {
    pool_.run(ConnectionPool::Rerun::OnlyIfNothingSent, [&](Connection& db) {
        pg::Transaction transaction(db);
        // Always the name first, then the address: two instances counting
        // the same pair never wait for each other's second lock.
        countFailure(db, nameKind, name, now, limits_.failuresPerName, limits_);
        countFailure(db, addressKind, address, now, limits_.failuresPerAddress, limits_);
        transaction.commit();
    });
    forgetOld(now);
}

void PostgresLoginLimiter::succeeded(std::string_view name, std::int64_t /*now*/) {
    pool_.run(ConnectionPool::Rerun::OnlyIfNothingSent, [&](Connection& db) {
        db.exec("DELETE FROM login_failures WHERE kind = $1 AND key = $2", {nameKind, name});
    });
}

void PostgresLoginLimiter::forgetOld(std::int64_t now) {
    constexpr unsigned every = 1024;
    if (++failuresSinceForgetting_ % every != 0) return;
    // A count is done with a whole window after its last event: after its
    // first failure while below the threshold (its delay is 0 then), after
    // its delay's end from the threshold on (AttemptCount::forgotten).
    pool_.run(ConnectionPool::Rerun::OnlyIfNothingSent, [&](Connection& db) {
        db.exec("DELETE FROM login_failures WHERE greatest(window_start, delayed_until) <= $1",
                {now - limits_.windowSeconds});
    });
}

}  // namespace server
