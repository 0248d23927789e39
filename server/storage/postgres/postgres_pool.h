// A fixed number of connections to PostgreSQL, shared by the request
// threads. A connection is made when first needed and made again when the
// old one is gone (the server restarted): a request during an outage fails
// with StorageError, and the first one after it connects afresh. Work that
// the server rolled back because of other transactions, or that never
// reached it, runs again on its own.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "server/storage/postgres/postgres_connection.h"

namespace server::pg {

class ConnectionPool {
public:
    /// At most `size` connections at once; none is made here.
    ConnectionPool(ConnectionSettings settings, int size);

    /// Whether `work` may run again after its connection was lost midway:
    /// true for reads, false for writes, whose commit may have happened.
    enum class Rerun { IfLost, OnlyIfNothingSent };

    /// Runs `work(Connection&)` on a connection of the pool and returns
    /// what it returns; raises what it raised (a StorageError) once it may
    /// not run again.
    template <typename Work>
    auto run(Rerun rerun, Work&& work) -> std::invoke_result_t<Work, Connection&>;

    /// Connections made so far (a restart of the server makes new ones).
    int connectionsMade() const;

private:
    static constexpr int maxRuns = 4;

    /// A connection for the caller alone; raises Error when none can be made.
    std::unique_ptr<Connection> take();
    /// Gives a connection back; a null or unusable one frees its place.
    void give(std::unique_ptr<Connection> connection);
    static bool mayRunAgain(const Error& error, Rerun rerun, int runs);

    ConnectionSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int free_;
    int made_ = 0;
};

template <typename Work>
auto ConnectionPool::run(Rerun rerun, Work&& work) -> std::invoke_result_t<Work, Connection&> {
    for (int runs = 1;; ++runs) {
        std::unique_ptr<Connection> connection = take();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work, Connection&>>) {
                work(*connection);
                give(std::move(connection));
                return;
            } else {
                auto result = work(*connection);
                give(std::move(connection));
                return result;
            }
        } catch (const Error& error) {
            if (error.lost()) connection.reset();
            give(std::move(connection));
            if (!mayRunAgain(error, rerun, runs)) throw;
        } catch (...) {
            give(std::move(connection));
            throw;
        }
    }
}

}  // namespace server::pg
