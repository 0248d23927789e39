// Exercise 7's rules: a number v and eight labels, four with a divisor of
// v and four with a number that does not divide it.
#pragma once

#include <array>
#include <string>

#include "common/random.h"

namespace level1 {

/// The number and the eight label numbers, ascending.
struct LabelDraw {
    int v = 0;
    std::array<int, 8> labels{};
};
/// Draws v from 6 to 400 until it has at least four divisors and four
/// numbers not above it that do not divide it, then four of each.
LabelDraw drawLabels(common::Random& random);
std::string labelsStatement(int v);

/// True when the label's number divides v: a label to mark.
bool divides(int label, int v);
/// True for a number the score bar marks as hard (above 100).
bool hardLabels(int v);

}  // namespace level1
