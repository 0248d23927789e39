// Exercise 7: eight labels, four with a divisor of v and four with a
// number that does not divide it; the pupil marks every divisor.
#pragma once

#include "level1/rules/divisor_labels.h"
#include "level1/sheet.h"

namespace level1 {

class Exercise07 : public Exercise {
public:
    static constexpr int labels = 8;

    explicit Exercise07(Sheet& sheet) : sheet_(sheet), cycle_(sheet, "btver7", "btcor7") {}

    void wire() override;
    void generate() override;  // a new number and eight labels; no label marked
    void label_F(int label);   // a click on label 1 … 8 marks it, or takes its mark off
    void btver7_F();
    void btcor7_F();

    int number() const { return varDV7_; }

private:
    /// 1: every label and its number at full opacity with the hand cursor;
    /// otherwise dimmed and without it.
    void alphaB07(int on);
    /// The labels' numbers that divide v back at full opacity.
    void brightenDivisors();
    int numberOn(int label);

    Sheet& sheet_;
    CheckCycle cycle_;
    int varDV7_ = 6;
};

}  // namespace level1
