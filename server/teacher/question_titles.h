// The titles of the thirty level-3 questions, as the question selector of
// the app lists them ("Questão 1 – Múltiplos de 3"). They come from the
// layout's own file of the selector's labels, built into the service, so
// that the pages and the app can never name a question differently.
#pragma once

#include <string_view>

#include "wire/question_flags.h"

namespace server {

/// The level-3 questions, one flag each in the protocol.
inline constexpr int questionCount = int(wire::questionCount);

/// The selector's label of question `number` (1 to 30): "Questão 1 – Múltiplos de 3".
std::string_view questionLabel(int number);

/// The label without its "Questão N – ": "Múltiplos de 3".
std::string_view questionTitle(int number);

}  // namespace server
