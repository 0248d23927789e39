// The answers table: one row per report that names the item answered (its
// `ativ`), kept with the report's verdict, when the pupil answered and when
// the report arrived. What a report adds to it and what the teachers' pages
// read from it. Plain values, so that any database can fill them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

/// The row a report adds to the answers table: its item and when it was
/// answered, already checked and clamped (server/rules/answer_time.h). Its
/// pupil, app and verdict are the report's.
struct ReportedAnswer {
    std::string item;             ///< the item's code, "n1-7" (wire/answer_items.h)
    std::int64_t answeredAt = 0;  ///< seconds since the epoch, never after the report's arrival
    int schoolYear = 0;           ///< the school year answeredAt falls in, by the year it ends in: 2026 for 2025/26
};

/// A pupil's answers to one item of one app in a school year.
struct ItemTally {
    std::int64_t pupilId = 0;
    int group = 0;
    int app = 0;
    std::string item;           ///< as the reports named it
    std::int64_t answers = 0;
    std::int64_t right = 0;
    /// The verdict of the first answer: the earliest answered, and of two
    /// answered in the same second the one that arrived first.
    bool firstRight = false;
    std::int64_t firstAnsweredAt = 0;
    std::int64_t lastAnsweredAt = 0;
};

/// How many answers were given in one hour.
struct HourCount {
    std::int64_t hour = 0;  ///< the answer time divided by 3600
    std::int64_t answers = 0;
};

/// What the pages read of a class's or a pupil's answers: those of the
/// class's school year.
struct AnswerSummary {
    int schoolYear = 0;
    std::vector<ItemTally> items;  ///< one per pupil, app and item answered, in no particular order
    std::vector<HourCount> hours;  ///< the hours from the time asked for that hold answers, in order
};

}  // namespace server
