// A pupil's answers per day over the last weeks, as a calendar: a row per
// week from Monday to Sunday, each day with how many answers were given on
// it (by when the pupil answered), shaded by that count against the
// busiest day; the days still to come this week are left empty.
#pragma once

#include <cstdint>
#include <vector>

#include "server/storage/answer_records.h"
#include "server/teacher/html.h"

namespace server::pages {

/// The shade, 0 to 4, of a day's `answers` against the `busiest` day's:
/// 0 for none, then quarters rounded up.
int shadeOf(std::int64_t answers, std::int64_t busiest);

html::Markup dayCalendar(const std::vector<HourCount>& hours, std::int64_t now, int weeks);

}  // namespace server::pages
