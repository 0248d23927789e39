/*
 * Cuts local time into day and week spans and adds hourly answer counts to them. Boundaries come
 * from calendar fields passed through mktime, not from adding 86400 seconds, so a day of 23 or 25
 * hours still ends at midnight. lastWeeks and daysOfLastWeeks return spans with zero answers,
 * which countAnswers then fills.
 */
#include "server/teacher/answer_calendar.h"

#include <algorithm>
#include <ctime>

namespace server {

namespace {

std::tm localOf(std::int64_t time) {
    std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

/// Local midnight of the day `days` after the day `local` (normalised by mktime).
std::int64_t midnight(std::tm local, int days) {
    local.tm_mday += days;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // The flag copied from `local` belongs to another day; -1 makes mktime work out summer time
    // for the new date, or midnight could be an hour off.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

/// `count` spans of `length` days, the first starting `first` days after the day of `time`.
std::vector<CalendarSpan> spans(std::int64_t time, int first, int count, int length) {
    std::tm local = localOf(time);
    std::vector<CalendarSpan> all;
    for (int i = 0; i < count; ++i) {
        all.push_back({midnight(local, first + i * length), midnight(local, first + (i + 1) * length), 0});
    }
    return all;
}

// tm_wday has Sunday as 0: Monday gives (1 + 6) % 7 = 0, Sunday 6.
int daysSinceMonday(std::int64_t time) { return (localOf(time).tm_wday + 6) % 7; }

}  // namespace

std::int64_t startOfDay(std::int64_t time) { return midnight(localOf(time), 0); }

std::int64_t startOfWeek(std::int64_t time) { return midnight(localOf(time), -daysSinceMonday(time)); }

std::int64_t startOfLastDays(std::int64_t now, int days) { return midnight(localOf(now), 1 - days); }

std::vector<CalendarSpan> lastWeeks(std::int64_t now, int count) {
    // On a Wednesday with `count` 8, the first span starts at -2 - 49 = -51 days.
    return spans(now, -daysSinceMonday(now) - 7 * (count - 1), count, 7);
}

std::vector<CalendarSpan> daysOfLastWeeks(std::int64_t now, int weeks) {
    return spans(now, -daysSinceMonday(now) - 7 * (weeks - 1), 7 * weeks, 1);
}

void countAnswers(std::vector<CalendarSpan>& spans, const std::vector<HourCount>& hours) {
    for (const HourCount& hour : hours) {
        std::int64_t time = hour.hour * 3600;
        auto span = std::find_if(spans.begin(), spans.end(),
                                 [&](const CalendarSpan& s) { return s.start <= time && time < s.end; });
        // Hours outside the spans are dropped.
        if (span != spans.end()) span->answers += hour.answers;
    }
}

}  // namespace server
