// Exercise 10: a tape of 23 coloured squares repeats a pattern of k
// squares; the pupil picks the colour of a square far along the tape, and a
// right pick opens the worked explanation.
#pragma once

#include "level1/rules/colour_tape.h"
#include "level1/sheet.h"

namespace level1 {

class Exercise10 : public Exercise {
public:
    static constexpr int squares = tapeSquares;

    explicit Exercise10(Sheet& sheet) : sheet_(sheet) {}

    void wire() override;
    void generate() override;  // a new tape and question; the options switched on
    void pick(int option);     // option 1 … 3 picked: judged at once

    const Tape& tape() const { return tape_; }
    const std::string& solution() const { return solucao10_; }

private:
    Sheet& sheet_;
    Tape tape_;
    std::string solucao10_;
};

}  // namespace level1
