// What the pages show of a pupil's counter rows: the totals over every app
// the pupil reported from, when they reported, and which level-3 questions
// this app's flags mark as answered (a flag is 1 from the first answer to
// its question on, right or wrong).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/storage/class_records.h"
#include "server/teacher/question_titles.h"

namespace server {

using QuestionFlags = std::array<bool, questionCount>;

struct PupilTotals {
    std::int64_t right = 0;
    std::int64_t answers = 0;
    std::int64_t runs = 0;
    /// The earliest first report; nullopt when there is none or a row is
    /// from before first reports were recorded.
    std::optional<std::int64_t> firstReportAt;
    std::optional<std::int64_t> lastReportAt;  ///< nullopt without any report
    QuestionFlags answered{};
};

/// The flags of a "0,1,..." text; none set when it is not thirty flags.
QuestionFlags parseFlags(std::string_view text);

PupilTotals totalsOf(const std::vector<PupilProgress>& progress);

/// For each question, how many of the pupils have answered it.
std::array<int, questionCount> answeredCounts(const std::vector<PupilTotals>& pupils);

}  // namespace server
