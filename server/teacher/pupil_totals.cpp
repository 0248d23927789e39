/*
 * Folds a pupil's counter rows into one set of totals and turns such totals into per-question
 * counts for a group of pupils. totalsOf sums over the rows but takes the answered flags from this
 * app's own row, through parseFlags; answeredCounts then adds up those flags pupil by pupil.
 */
#include "server/teacher/pupil_totals.h"

#include <algorithm>

#include "wire/protocol.h"
#include "wire/question_flags.h"

namespace server {

QuestionFlags parseFlags(std::string_view text) {
    QuestionFlags flags{};
    // Text that fails the check leaves every flag false, so the pupil counts as having answered
    // nothing.
    if (!wire::isFlagsText(text)) return flags;
    auto read = wire::readFlags(text);
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = read[i] != 0;
    return flags;
}

PupilTotals totalsOf(const std::vector<PupilProgress>& progress) {
    PupilTotals totals;
    bool everyFirstKnown = true;
    for (const PupilProgress& row : progress) {
        totals.right += row.counters.right;
        totals.answers += row.counters.answers;
        totals.runs += row.counters.runs;
        // With nothing stored yet, value_or offers the row's own time, so the first row sets the
        // value; for 500 then 300 it stays 500.
        totals.lastReportAt = std::max(totals.lastReportAt.value_or(row.lastReportAt), row.lastReportAt);
        if (!row.firstReportAt) everyFirstKnown = false;
        else totals.firstReportAt = std::min(totals.firstReportAt.value_or(*row.firstReportAt), *row.firstReportAt);
        if (row.group == wire::progress::thisAppNumber && row.app == wire::progress::thisAppNumber) {
            totals.answered = parseFlags(row.counters.flags);
        }
    }
    // A row from before first reports were kept may hold an earlier one.
    if (!everyFirstKnown) totals.firstReportAt.reset();
    return totals;
}

std::array<int, questionCount> answeredCounts(const std::vector<PupilTotals>& pupils) {
    std::array<int, questionCount> counts{};
    for (const PupilTotals& pupil : pupils) {
        for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += pupil.answered[i] ? 1 : 0;
    }
    return counts;
}

}  // namespace server
