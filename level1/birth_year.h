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

/// The five riddles; each answer is the only year of its century that
/// meets the riddle's facts.
const std::array<Riddle, 5>& birthYearRiddles();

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
