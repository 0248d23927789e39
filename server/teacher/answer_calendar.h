// The answers of a class or a pupil counted by day and by week on the
// service's local calendar: weeks from Monday to Sunday, days from midnight
// to midnight, whatever the changes of the clock in between. The storage
// counts answers by the hour (answer_records.h); an hour falls wholly in
// one local day wherever the clock is set in whole hours from UTC.
#pragma once

#include <cstdint>
#include <vector>

#include "server/storage/answer_records.h"

namespace server {

/// A span of the calendar with the answers given in it.
struct CalendarSpan {
    std::int64_t start = 0;  ///< its first second
    std::int64_t end = 0;    ///< the first second after it
    std::int64_t answers = 0;
};

/// The local midnight that starts the day of `time`.
std::int64_t startOfDay(std::int64_t time);
/// The local midnight that starts the Monday of the week of `time`.
std::int64_t startOfWeek(std::int64_t time);
/// The local midnight that starts the last `days` days, today the last of them.
std::int64_t startOfLastDays(std::int64_t now, int days);

/// The `count` weeks that end with the week of `now`, oldest first.
std::vector<CalendarSpan> lastWeeks(std::int64_t now, int count);
/// Every day of the `weeks` weeks that end with the week of `now`, from
/// that first Monday to this Sunday, oldest first.
std::vector<CalendarSpan> daysOfLastWeeks(std::int64_t now, int weeks);

/// The spans with the answers of `hours` counted in.
void countAnswers(std::vector<CalendarSpan>& spans, const std::vector<HourCount>& hours);

}  // namespace server
