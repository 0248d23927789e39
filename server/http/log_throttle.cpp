/*
 * Passes lines on up to a quota per window and counts the rest, reporting that count when a later
 * window opens or the throttle is destroyed. The mutex stays held while `log_` runs, so `log_`
 * must not call the same throttle.
 */
#include "server/http/log_throttle.h"

namespace server {

LogThrottle::LogThrottle(Log log, std::size_t perMinute, std::string source)
    : log_(std::move(log)), perMinute_(perMinute), source_(std::move(source)) {}

LogThrottle::~LogThrottle() {
    std::lock_guard lock(mutex_);
    sayLeftOut();
}

// Both callers hold `mutex_`, which guards `leftOut_`.
void LogThrottle::sayLeftOut() {
    if (log_ && leftOut_ > 0) log_(std::to_string(leftOut_) + " more lines of " + source_ + " were left out of the log");
    leftOut_ = 0;
}

void LogThrottle::operator()(std::string_view line, Clock::time_point now) {
    if (!log_) return;
    std::lock_guard lock(mutex_);
    if (now - minuteStart_ >= std::chrono::minutes(1)) {
        sayLeftOut();
        minuteStart_ = now;
        written_ = 0;
    }
    if (written_ >= perMinute_) {
        ++leftOut_;
        return;
    }
    ++written_;
    log_(line);
}

}  // namespace server
