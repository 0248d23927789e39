/*
 * Purges on a thread of its own, counts the round, then sleeps until the interval ends or the
 * destructor wakes it; mutex_ guards the stop flag and the count that both threads share.
 */
#include "server/storage/request_id_purge.h"

#include <string>

namespace server {

RequestIdPurge::RequestIdPurge(Storage& storage, Clock now, std::int64_t keepSeconds,
                               std::chrono::milliseconds interval, Log log)
    : storage_(storage),
      now_(std::move(now)),
      keepSeconds_(keepSeconds),
      interval_(interval),
      log_(std::move(log)),
      thread_([this] { run(); }) {}

RequestIdPurge::~RequestIdPurge() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

int RequestIdPurge::rounds() const {
    std::lock_guard lock(mutex_);
    return rounds_;
}

void RequestIdPurge::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Unlocked during the purge, so that rounds() and the destructor can take the mutex while
        // the database works.
        lock.unlock();
        try {
            storage_.purgeRequestIds(now_() - keepSeconds_);
        } catch (const StorageError& error) {
            if (log_) log_(std::string("purging old request ids failed: ") + error.what());
        }
        lock.lock();
        // A round whose purge failed with StorageError counts too.
        ++rounds_;
        wake_.wait_for(lock, interval_, [this] { return stopping_; });
    }
}

}  // namespace server
