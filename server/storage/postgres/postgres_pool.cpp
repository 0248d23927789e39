/*
 * Lends each connection to one caller at a time. take() claims a place under the mutex but
 * connects outside it, so a slow connect holds up nobody else; give() returns the place and wakes
 * one waiter. Every take() that succeeds therefore needs exactly one give().
 */
#include "server/storage/postgres/postgres_pool.h"

#include <algorithm>

namespace server::pg {

ConnectionPool::ConnectionPool(ConnectionSettings settings, int size)
    : settings_(std::move(settings)), free_(std::max(1, size)) {}

std::unique_ptr<Connection> ConnectionPool::take() {
    std::unique_ptr<Connection> connection;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return free_ > 0; });
        --free_;
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (connection && connection->usable()) return connection;
    connection.reset();
    try {
        connection = std::make_unique<Connection>(settings_);
    } catch (...) {
        // run() gets no connection to give back when take() throws, so the place claimed above is
        // returned here.
        give(nullptr);
        throw;
    }
    std::lock_guard lock(mutex_);
    ++made_;
    return connection;
}

void ConnectionPool::give(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        // One still inside a transaction is not kept, lest the next caller's statements join it.
        if (connection && !connection->inTransaction()) idle_.push_back(std::move(connection));
        ++free_;
    }
    freed_.notify_one();
}

bool ConnectionPool::mayRunAgain(const Error& error, Rerun rerun, int runs) {
    // run() counts from 1, so the fourth failure is final.
    if (runs >= maxRuns) return false;
    if (error.lost()) return rerun == Rerun::IfLost || error.nothingSent();
    return error.rolledBackByOthers();
}

int ConnectionPool::connectionsMade() const {
    std::lock_guard lock(mutex_);
    return made_;
}

}  // namespace server::pg
