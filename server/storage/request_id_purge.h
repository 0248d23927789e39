// Forgets the request ids of old reports in the background, so that the
// table of ids stays as small as the retention allows: once at start and
// then at a fixed interval, on a thread of its own, until it is destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "server/storage/storage.h"

namespace server {

class RequestIdPurge {
public:
    using Clock = std::function<std::int64_t()>;  ///< seconds since the epoch
    using Log = std::function<void(std::string_view line)>;

    /// Keeps the ids of the last `keepSeconds`; purges every `interval`. A
    /// purge that fails (the database busy for too long) is logged and
    /// tried again at the next interval.
    RequestIdPurge(Storage& storage, Clock now, std::int64_t keepSeconds, std::chrono::milliseconds interval,
                   Log log = {});
    ~RequestIdPurge();
    RequestIdPurge(const RequestIdPurge&) = delete;
    RequestIdPurge& operator=(const RequestIdPurge&) = delete;

    /// Purges completed so far (for tests).
    int rounds() const;

private:
    void run();

    Storage& storage_;
    Clock now_;
    std::int64_t keepSeconds_;
    std::chrono::milliseconds interval_;
    Log log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int rounds_ = 0;
    std::thread thread_;
};

}  // namespace server
