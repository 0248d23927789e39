// Exercise 1: six rows of two numbers; the pupil chooses the relation of
// each pair in a combo box (divisor of, multiple of, divisible by).
#pragma once

#include <array>
#include <string>

#include "level1/sheet.h"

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

class Exercise01 : public Exercise {
public:
    explicit Exercise01(Sheet& sheet) : sheet_(sheet), cycle_(sheet, "btver", "btcor") {}

    void wire() override;
    void generate() override;  // six new pairs with their worked lines; the choices cleared
    void btver_F();
    void btcor_F();
    int attempts() const { return cycle_.attempts(); }

private:
    static std::string name(const char* prefix, int k) { return prefix + std::to_string(k); }
    int leftOf(int row);
    int rightOf(int row);

    Sheet& sheet_;
    CheckCycle cycle_;
};

}  // namespace level1
