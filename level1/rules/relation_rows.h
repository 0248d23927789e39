// Exercise 1's rules: six rows of two numbers, each a divisor and a
// multiple of it, and which relation of the combo box is right for a row.
#pragma once

#include <array>
#include <string>

#include "common/random.h"

namespace level1 {

/// One generated row: the numbers shown left and right, and its worked line.
struct RelationRow {
    int left = 0;
    int right = 0;
    std::string resolution;
};

/// Draws a row: a divisor d of m with d ≠ m (both from 2 to 400); with
/// r = randomNumber(1, 20) below 10 the divisor stands on the left.
RelationRow drawRelationRow(common::Random& random);
/// The six rows of one exercise, drawn one after the other.
using RelationRows = std::array<RelationRow, 6>;
RelationRows drawRelationRows(common::Random& random);

/// The combo position that is right for a row: 2 (or 3) where the left
/// number is a multiple of the right one, 1 where it is a divisor, -1 when
/// neither holds.
int rightPosition(int left, int right);
/// True when the position chosen (0: nothing chosen yet) names the row's
/// relation: "is a multiple of" and "is divisible by" are both right where
/// the left number is a multiple of the right one.
bool rightChoice(int left, int right, int chosen);
/// The position the correction shows for a row.
int correctedPosition(int left, int right);

}  // namespace level1
