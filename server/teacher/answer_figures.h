// What the pages show of the answers table (answer_records.h): for each
// pupil, how each level-3 question went at the first try and how many of
// their answers to each of level 1's exercise types were right; and for a
// class, those added up. Only this app's items count; a question its flags
// mark as answered with no answer kept in the year (answered before the
// service kept answers, or in an earlier school year) is told apart, never
// taken for right or wrong.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "server/storage/answer_records.h"
#include "server/teacher/pupil_totals.h"
#include "server/teacher/question_titles.h"

namespace server {

/// How a level-3 question went for a pupil.
enum class FirstTry {
    NotTried,    ///< no answer yet
    Right,       ///< right at the first try
    Wrong,       ///< wrong at the first try
    Unrecorded,  ///< answered (its flag is set), but no answer of it is kept in the school year
};

/// Answers and right answers.
struct Tally {
    std::int64_t answers = 0;
    std::int64_t right = 0;
};

struct PupilAnswers {
    std::array<FirstTry, questionCount> questions{};  ///< question 1 first
    std::array<Tally, exerciseTypeCount> types{};     ///< level 1's type 1 first
    std::optional<std::int64_t> firstAnsweredAt;      ///< of any item, this app's or another's
    std::optional<std::int64_t> lastAnsweredAt;
};

/// Each pupil's answers in the summary, by pupil id.
std::unordered_map<std::int64_t, PupilAnswers> answersByPupil(const AnswerSummary& summary);

/// The pupil's answers with the questions the flags mark as answered and
/// the summary does not know marked Unrecorded.
PupilAnswers withFlags(PupilAnswers answers, const QuestionFlags& flags);

/// How many pupils stand at each first try of one question.
struct QuestionCounts {
    int right = 0;
    int wrong = 0;
    int notTried = 0;
    int unrecorded = 0;
};

std::array<QuestionCounts, questionCount> questionCounts(const std::vector<const PupilAnswers*>& pupils);

/// The questions most pupils got wrong at the first try, at most `most`,
/// the most missed first and ties by number; only those someone missed.
std::vector<int> mostMissed(const std::array<QuestionCounts, questionCount>& counts, std::size_t most);

/// Every pupil's answers to each exercise type, added up.
std::array<Tally, exerciseTypeCount> typeTotals(const std::vector<const PupilAnswers*>& pupils);

}  // namespace server
