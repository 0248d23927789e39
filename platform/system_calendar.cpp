/*
 * Turns the system clock into a local date or plain epoch seconds.
 */
#include "platform/system_calendar.h"

#include <ctime>

namespace platform {

Date SystemCalendar::today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    // tm counts from 1900 and month 0: 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform

namespace platform {

std::int64_t Calendar::secondsNow() const { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace platform
