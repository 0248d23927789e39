// Exercise 2's rules: four digits on worms, the statement's task (the
// greatest or the smallest arrangement divisible by 2, 5 or 10), how a row
// reads and how the correction places the worms.
#pragma once

#include <array>
#include <string>

#include "common/random.h"

namespace level1 {

using Digits = std::array<int, 4>;

/// What a statement variant (1 to 8) asks for.
struct WormTask {
    bool greatest;  ///< the greatest number, or else the smallest
    int divisor;    ///< 2, 5 or 10
};
WormTask wormTask(int variant);
/// The statement of a variant for the digits on the worms: two lines, and a
/// third for the smallest number when a 0 is among the digits.
std::string wormStatement(int variant, const Digits& digits);

/// The values of the 24 orderings of the four digit positions (thousands
/// first); leading zeros make smaller values.
std::array<int, 24> orderingsOf(const Digits& digits);

/// The greatest and the smallest ordering divisible by the divisor.
struct WormExtremes {
    int maior = 0;
    int menor = 10000;
};
WormExtremes extremesOf(const Digits& digits, int divisor);

/// The digits written on worms 1 to 4 for the layout draw r (0 to 100).
Digits wormDigits(const Digits& number, int r);

/// What one exercise draws: the statement variant (1 to 8), the number
/// (divisible by the variant's divisor, thousands digit first) and the
/// digits on worms 1 to 4.
struct WormDraw {
    int variant = 1;
    Digits number{};
    Digits shown{};
};
WormDraw drawWorms(common::Random& random);

/// The number the row shows: worms read from right to left by x; of worms
/// at the same x only the lower-numbered counts; missing digits are 0.
int readRow(const std::array<double, 4>& xs, const Digits& digits);

/// The place (0 to 3) each worm takes in the correction: the first digit
/// of the target equal to its own that no earlier worm has taken, or -1.
std::array<int, 4> correctionPlaces(const Digits& digits, const std::string& target);

/// True when the row reads the number the task asks for.
bool rightRow(const WormTask& task, const WormExtremes& extremes, int value);

/// The correction's target: the greatest as it is, the smallest written
/// with leading zeros to four digits.
std::string correctionTarget(const WormTask& task, const WormExtremes& extremes);

/// What the correction says under the row when the target starts with a 0
/// ("A minhoca do 0 ficou à frente:", then "0125 é o número 125."); empty
/// otherwise.
std::string correctionNote(const WormTask& task, const WormExtremes& extremes);

}  // namespace level1
