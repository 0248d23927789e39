// Exercises 4 and 5: lists of divisors typed with the keypad. Exercise 4
// asks for every divisor of one number; exercise 5 for the divisors of two
// numbers, their common divisors and the greatest of them, through a story
// about a walk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level1/sheet.h"

namespace level1 {

/// The list test: 1 when the answer holds exactly the key's entries in any
/// order (entries split at "," and compared as texts), else 0.
int verificaStringsDiv(std::string_view answer, std::string_view key);

/// Exercise 4's number: drawn from 12 to 400 until it is not a prime.
int drawDivisorListNumber(common::Random& random);

/// Exercise 5's pair: a from 16 to 60, b from a + 10 to 140, with at least
/// three common divisors.
struct WalkPair {
    int a = 0, b = 0;
};
WalkPair drawWalkPair(common::Random& random);
std::string walkStory(int a, int b);
/// Exercise 4's statement for v.
std::string divisorListStatement(int v);
/// Exercise 5's heading of the work ("Regista os divisores de 24 e de 36:")
/// and the label of the common divisors' row ("Divisores comuns de 24 e de 36 =").
std::string workHeading(int a, int b);
std::string commonDivisorsLabel(int a, int b);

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
    /// The right answers of the four boxes, as the correction writes them.
    std::vector<std::string> answers() const;

    Sheet& sheet_;
    CheckCycle cycle_;
    std::vector<AnswerBox> boxes_;
    int varDV1_ = 0, varDV2_ = 0;
    std::vector<int> divisoresT1_, divisoresT2_, divisoresC_;
    int maiorTTC_ = 0;
};

}  // namespace level1
