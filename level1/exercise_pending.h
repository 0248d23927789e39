// The exercise types whose content is still being built: their frames show
// a notice, and the parts every exercise shares already work (the buttons'
// states, the difficulty marker, the keypad boxes).
#pragma once

#include <memory>

#include "level1/sheet.h"

namespace level1 {

/// The answer boxes of exercise k (3, 4, 5 and 11 have some).
std::vector<AnswerBox> answerBoxesOf(int exercise);

std::unique_ptr<Exercise> makePendingExercise(Sheet& sheet, int exercise);

}  // namespace level1
