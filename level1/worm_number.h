// Exercise 2: four worms carry one digit each; the pupil drags them into a
// row that reads the greatest or the smallest arrangement of the digits
// divisible by 2, 5 or 10.
#pragma once

#include <array>

#include "level1/key_carry.h"
#include "level1/rules/worm_number.h"
#include "level1/sheet.h"
#include "stage/geometry.h"

namespace level1 {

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
