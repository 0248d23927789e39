// The class's level-3 questions as the teacher plans with them: for each of
// the thirty, its number and short title (always written, on a screen and
// on paper) and how many pupils got it right at the first try, wrong at the
// first try, and have not tried it; and the questions most missed at the
// first try, named, with how many missed each.
#pragma once

#include <array>

#include "server/teacher/answer_figures.h"
#include "server/teacher/html.h"

namespace server::pages {

html::Markup questionTable(const std::array<QuestionCounts, questionCount>& counts, int pupils);

/// The `most` questions most missed at the first try.
html::Markup mostMissedList(const std::array<QuestionCounts, questionCount>& counts, int pupils, std::size_t most);

}  // namespace server::pages
