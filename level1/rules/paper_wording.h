// The statements of level 1 as a printed sheet says them: an instruction on
// paper (circle, mark with an X, write) where the screen's says to choose,
// drag or tap. The screen's own statements are left as they are.
#pragma once

#include <string>

#include "level1/rules/worm_number.h"

namespace level1 {

/// Exercise 1: circle every right relation of each row; two can be right.
std::string relationsOnPaper();
/// Exercise 2: the screen's statement, the worms' line saying to write the
/// number in the boxes, one digit in each.
std::string wormsOnPaper(int variant, const Digits& digits);
/// Exercise 4: the divisors of v, written separated by commas.
std::string divisorListOnPaper(int v);
/// Exercise 6: circle the multiple of n.
std::string goalOnPaper(int n);
/// Exercise 7: mark with an X the labels that show a divisor of v.
std::string labelsOnPaper(int v);
/// Exercise 10: the tape's question, and circle the colour.
std::string tapeOnPaper(const std::string& question);
/// Exercise 1's key, under its title when a row has two right relations.
inline constexpr const char* bothRelationsCount = "Onde estão certas duas relações, as duas contam.";

/// After exercise 4's list in the key: the divisors count in any order, as
/// on screen.
inline constexpr const char* anyOrderCounts = "(por qualquer ordem)";

}  // namespace level1
