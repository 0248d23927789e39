// Exercises 4 and 5: lists of divisors typed with the keypad. Exercise 4
// asks for every divisor of one number; exercise 5 for the divisors of two
// numbers, their common divisors and the greatest of them, through a story
// about a walk.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level1/rules/divisor_lists.h"
#include "level1/sheet.h"

namespace level1 {

class Exercise04 : public Exercise {
public:
    explicit Exercise04(Sheet& sheet)
        : sheet_(sheet), cycle_(sheet, "btver4", "btcor4"), boxes_(answerBoxesOf(4)) {}

    void wire() override;
    void generate() override;  // a new number; the answer box emptied
    void btver4_F();
    void btcor4_F();

    int number() const { return varDV_; }

private:
    Sheet& sheet_;
    CheckCycle cycle_;
    std::vector<AnswerBox> boxes_;
    int varDV_ = 12;
    std::string divisoresT_;
};

class Exercise05 : public Exercise {
public:
    explicit Exercise05(Sheet& sheet)
        : sheet_(sheet), cycle_(sheet, "btver5", "btcor5"), boxes_(answerBoxesOf(5)) {}

    void wire() override;
    void generate() override;  // a new pair and its walk story; the four boxes emptied
    void btver5_F();
    void btcor5_F();

    WalkPair pair() const { return {varDV1_, varDV2_}; }

private:
    Sheet& sheet_;
    CheckCycle cycle_;
    std::vector<AnswerBox> boxes_;
    int varDV1_ = 0, varDV2_ = 0;
    std::array<std::string, 4> answers_;  // of the four boxes, as the correction writes them
    int maiorTTC_ = 0;
};

}  // namespace level1
