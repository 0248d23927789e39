// Exercise 3: a riddle about the year Pipo's great-great-grandmother was
// born, answered by typing the year with the keypad.
#pragma once

#include "level1/rules/birth_year.h"
#include "level1/sheet.h"

namespace level1 {

class Exercise03 : public Exercise {
public:
    explicit Exercise03(Sheet& sheet)
        : sheet_(sheet), cycle_(sheet, "btver3", "btcor3"), boxes_(answerBoxesOf(3)) {}

    void wire() override;
    void generate() override;  // one of the riddles drawn; the answer box emptied
    void btver3_F();
    void btcor3_F();

    int riddle() const { return varTG_; }

private:
    Sheet& sheet_;
    CheckCycle cycle_;
    std::vector<AnswerBox> boxes_;
    int varTG_ = 0;
};

}  // namespace level1
