// Exercise 2: four worms carry one digit each; the pupil drags them into a
// row that reads the greatest or the smallest arrangement of the digits
// divisible by 2, 5 or 10.
#pragma once

#include <array>
#include <string>

#include "level1/key_carry.h"
#include "level1/sheet.h"
#include "stage/geometry.h"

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

/// The correction's target: the greatest as it is, the smallest written
/// with leading zeros to four digits.
std::string correctionTarget(const WormTask& task, const WormExtremes& extremes);

/// What the correction says under the row when the target starts with a 0
/// ("A minhoca do 0 ficou à frente:", then "0125 é o número 125."); empty
/// otherwise.
std::string correctionNote(const WormTask& task, const WormExtremes& extremes);

class Exercise02 : public Exercise {
public:
    explicit Exercise02(Sheet& sheet) : sheet_(sheet), cycle_(sheet, "btver2", "btcor2") {}

    void wire() override;
    void generate() override;  // a new task and number; the worms back on their places
    /// The press on a worm; `dragging` when the pointer carries it.
    void pickUp(int worm, bool dragging = true);
    void dropIt(int worm);
    void btver2_F();
    void btcor2_F();

    int variant() const { return variant_; }
    const WormExtremes& extremes() const { return extremes_; }

private:
    stage::Clip& worm(int i);
    stage::Node& place(int i);
    int digitOn(int worm);

    Sheet& sheet_;
    CheckCycle cycle_;
    int variant_ = 1;
    WormTask task_{true, 5};
    Digits number_{};  // the number drawn, thousands digit first
    WormExtremes extremes_;
    KeyCarry keys_;
    std::array<stage::Point, 4> stored_{};  // where each worm was last put, to go back to
};

}  // namespace level1
