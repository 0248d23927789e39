// What the pupil reads of the score: the count under the bar and the short
// summary shown on the way back to the menu.
#pragma once

#include <string>

namespace shell {

/// The bar's count, right answers over all answers: "9 / 12".
std::string countText(int right, int answers);

/// The summary of one visit to an activity: "Desta vez: 12 respostas,
/// 9 certas. Bom trabalho!"; empty when nothing was answered.
std::string visitSummary(int answers, int right);

}  // namespace shell
