/*
 * Turns per-item tallies into one PupilAnswers per pupil, then adds those up for a class.
 * answersByPupil builds the records and withFlags refines one with the pupil's flags, so flags
 * must be applied before questionCounts if Unrecorded is to be counted. mostMissed works on the
 * result of questionCounts, while typeTotals reads the pupils directly.
 */
#include "server/teacher/answer_figures.h"

#include <algorithm>

#include "wire/answer_items.h"
#include "wire/protocol.h"

namespace server {

std::unordered_map<std::int64_t, PupilAnswers> answersByPupil(const AnswerSummary& summary) {
    std::unordered_map<std::int64_t, PupilAnswers> pupils;
    for (const ItemTally& tally : summary.items) {
        PupilAnswers& pupil = pupils[tally.pupilId];
        // On the pupil's first tally value_or supplies the tally's own time. Both dates are taken
        // before the filter below, so they cover other apps' items too.
        pupil.firstAnsweredAt = std::min(pupil.firstAnsweredAt.value_or(tally.firstAnsweredAt), tally.firstAnsweredAt);
        pupil.lastAnsweredAt = std::max(pupil.lastAnsweredAt.value_or(tally.lastAnsweredAt), tally.lastAnsweredAt);
        if (tally.group != wire::progress::thisAppNumber || tally.app != wire::progress::thisAppNumber) continue;
        auto item = wire::readItem(tally.item);
        if (!item) continue;
        // Item numbers start at 1, array indexes at 0.
        auto index = static_cast<std::size_t>(item->number - 1);
        if (item->level == 1) {
            pupil.types[index].answers += tally.answers;
            pupil.types[index].right += tally.right;
        } else {
            pupil.questions[index] = tally.firstRight ? FirstTry::Right : FirstTry::Wrong;
        }
    }
    return pupils;
}

PupilAnswers withFlags(PupilAnswers answers, const QuestionFlags& flags) {
    for (std::size_t i = 0; i < answers.questions.size(); ++i) {
        // Only NotTried gives way to the flag; a recorded Right or Wrong stays.
        if (flags[i] && answers.questions[i] == FirstTry::NotTried) answers.questions[i] = FirstTry::Unrecorded;
    }
    return answers;
}

std::array<QuestionCounts, questionCount> questionCounts(const std::vector<const PupilAnswers*>& pupils) {
    std::array<QuestionCounts, questionCount> counts{};
    for (const PupilAnswers* pupil : pupils) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // Each pupil adds one to a single count per question, so a question's four counts sum
            // to the number of pupils.
            switch (pupil->questions[i]) {
            case FirstTry::NotTried: ++counts[i].notTried; break;
            case FirstTry::Right: ++counts[i].right; break;
            case FirstTry::Wrong: ++counts[i].wrong; break;
            case FirstTry::Unrecorded: ++counts[i].unrecorded; break;
            }
        }
    }
    return counts;
}

std::vector<int> mostMissed(const std::array<QuestionCounts, questionCount>& counts, std::size_t most) {
    std::vector<int> questions;
    for (int question = 1; question <= questionCount; ++question) {
        if (counts[static_cast<std::size_t>(question - 1)].wrong > 0) questions.push_back(question);
    }
    // Questions were pushed in ascending order, so a stable sort keeps ties by number. With wrong
    // counts 2, 0, 5, 2 and `most` 2, the list goes 1, 3, 4, then 3, 1, 4, and is cut to 3, 1.
    std::stable_sort(questions.begin(), questions.end(), [&](int a, int b) {
        return counts[static_cast<std::size_t>(a - 1)].wrong > counts[static_cast<std::size_t>(b - 1)].wrong;
    });
    if (questions.size() > most) questions.resize(most);
    return questions;
}

std::array<Tally, exerciseTypeCount> typeTotals(const std::vector<const PupilAnswers*>& pupils) {
    std::array<Tally, exerciseTypeCount> totals{};
    for (const PupilAnswers* pupil : pupils) {
        for (std::size_t i = 0; i < totals.size(); ++i) {
            // Sums answers, not percentages: 1 right of 2 and 9 of 10 make 10 of 12, so pupils who
            // answer more weigh more.
            totals[i].answers += pupil->types[i].answers;
            totals[i].right += pupil->types[i].right;
        }
    }
    return totals;
}

}  // namespace server
