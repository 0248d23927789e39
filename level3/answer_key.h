// The thirty questions of the set: where each stands, its kind of answer,
// its validate button, what it accepts, what closing its solution panel
// writes back and what its again step does. Data only; the set and the
// answer kinds act on it.
#pragma once

#include <string>
#include <vector>

#include "wire/question_flags.h"

namespace level3 {

/// The questions of the set: as many as the platform keeps flags for.
inline constexpr int questionCount = int(wire::questionCount);

enum class Kind { Typed, Tick, Boxes };

struct Question {
    int number = 0;  ///< 1 to 30
    Kind kind = Kind::Typed;
    std::string validateButton;

    // Typed: the texts judged right, character for character, the one the
    // panel writes, and whether the again step empties the field.
    std::vector<std::string> accepted;
    std::string panelWrites;
    bool againClears = false;
    /// A right answer leaves an open keypad open (question 3 only).
    bool keypadStaysOpenWhenRight = false;

    // Tick: how many options the question uses and the right one (1-based).
    int options = 0;
    int rightOption = 0;

    // Boxes: the box buttons in order, the right places (1-based) and how
    // many marks may be counted at once.
    std::vector<std::string> boxes;
    std::vector<int> rightBoxes;
    int markLimit = 0;

    /// The statement's field `txt` ignores the pointer (questions 3, 4, 9).
    bool statementIgnoresPointer = false;

    /// A typed answer that is a list: its numbers joined by ";".
    bool answersWithList() const;

    int frame() const { return number + 2; }
    int flagIndex() const { return number - 1; }
};

/// Question n (1 to 30).
const Question& question(int n);

/// The question shown on a frame of the set, or 0 on frames 1 and 2.
int questionOnFrame(int frame);

}  // namespace level3
