// Exercise 11: the greatest number not above N that ends in 5 and is
// divisible by 3 (an odd multiple of 3 and 5), typed with the keypad, with
// a panel that works the answer out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level1/sheet.h"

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

class Exercise11 : public Exercise {
public:
    explicit Exercise11(Sheet& sheet)
        : sheet_(sheet), cycle_(sheet, "btver11", "btcor11"), boxes_(answerBoxesOf(11)) {}

    void wire() override;
    void generate() override;  // a new N; the box emptied and the panel closed
    void btver11_F();
    void btcor11_F();

    int number() const { return geraMultiplo11_; }
    int answer() const { return resposta11_; }

private:
    Sheet& sheet_;
    CheckCycle cycle_;
    std::vector<AnswerBox> boxes_;
    int geraMultiplo11_ = 90;
    int resposta11_ = 75;
};

}  // namespace level1
