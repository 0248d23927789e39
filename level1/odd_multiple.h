// Exercise 11: the greatest number not above N that ends in 5 and is
// divisible by 3 (an odd multiple of 3 and 5), typed with the keypad, with
// a panel that works the answer out.
#pragma once

#include "level1/rules/odd_multiple.h"
#include "level1/sheet.h"

namespace level1 {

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
