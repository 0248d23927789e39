// Exercise 11's rules: the greatest number not above N that ends in 5 and
// is divisible by 3, and the panel that works it out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/random.h"

namespace level1 {

/// N of one exercise: from 90 to 200.
int drawOddMultipleNumber(common::Random& random);
/// The answer R for N: the greatest number not above N that is a multiple
/// of 3 and of 5 and odd (15, 45, 75, 105, …).
int oddMultipleAnswer(int n);
/// The greatest number not above N that ends in 5.
int lastEndingIn5(int n);
/// Going down from that number in steps of 10, the numbers that are not
/// multiples of 3, until the answer (not listed).
std::vector<int> passedOver(int n);
/// " :: R é múltiplo de 3 (…)." with both reasons.
std::string conclusionLine(int r);
/// The texts of the panel's fields t1 … t9.
std::array<std::string, 9> panelFields(int n);

}  // namespace level1
