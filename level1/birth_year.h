// Exercise 3: a riddle about the year Pipo's great-great-grandmother was
// born, answered by typing the year with the keypad.
#pragma once

#include <array>
#include <string>

#include "level1/sheet.h"

namespace level1 {

struct Riddle {
    const char* statement;
    int answer;
};

/// The five riddles. Each statement names its century and its years too
/// (the nineteenth century runs from 1801 to 1900), since many pupils read
/// a century as 1800 to 1899, where 1800 would also meet some facts; each
/// answer is the only year of the stated years that meets the facts.
const std::array<Riddle, 5>& birthYearRiddles();
/// The riddle one exercise shows (0 to 4).
int drawRiddle(common::Random& random);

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
