// A bound on how many lines one source writes to the log in a minute. The
// HTTP library writes a line for every connection that ends badly, and the
// request log one for every request, so a client that opens connections
// only to let them be cut off, or sends requests as fast as it can, would
// otherwise fill the log, and with it the disk.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;
    using Log = std::function<void(std::string_view line)>;

    /// Passes at most `perMinute` lines a minute to `log`; the first line of
    /// a later minute is preceded by how many were left out.
    LogThrottle(Log log, std::size_t perMinute, std::string source);
    /// Says how many were left out since the last line, if any were.
    ~LogThrottle();
    LogThrottle(const LogThrottle&) = delete;
    LogThrottle& operator=(const LogThrottle&) = delete;

    void operator()(std::string_view line, Clock::time_point now = Clock::now());

private:
    /// Writes how many lines were left out, and counts again from none.
    void sayLeftOut();

    Log log_;
    std::size_t perMinute_;
    std::string source_;
    std::mutex mutex_;
    Clock::time_point minuteStart_{};
    std::size_t written_ = 0;
    std::size_t leftOut_ = 0;
};

}  // namespace server
