// The names of what a pupil answers: the titles of the thirty level-3
// questions, as the question selector of the app lists them ("Questão 1 –
// Múltiplos de 3"), and the names of level 1's eleven exercise types. The
// titles come from the layout's own file of the selector's labels, built
// into the service, so that the pages and the app can never name a question
// differently; the types' names are the teachers' own
// (server/teacher/exercise_types.txt, built in likewise).
#pragma once

#include <string_view>

#include "wire/answer_items.h"
#include "wire/question_flags.h"

namespace server {

/// The level-3 questions, one flag each in the protocol.
inline constexpr int questionCount = int(wire::questionCount);
/// Level 1's exercise types, one item each in the protocol.
inline constexpr int exerciseTypeCount = wire::level1Exercises;

/// The selector's label of question `number` (1 to 30): "Questão 1 – Múltiplos de 3".
std::string_view questionLabel(int number);

/// The label without its "Questão N – ": "Múltiplos de 3".
std::string_view questionTitle(int number);

/// The name of level 1's exercise type `type` (1 to 11): "Divisores de um número".
std::string_view exerciseTypeName(int type);

}  // namespace server
