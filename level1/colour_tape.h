// Exercise 10: a tape of 23 coloured squares repeats a pattern of k
// squares; the pupil picks the colour of a square far along the tape, and a
// right pick opens the worked explanation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "level1/sheet.h"

namespace level1 {

struct TapeColour {
    std::uint32_t rgb;
    const char* option;    ///< on an option: "Azul"
    const char* plural;    ///< "azuis"
    const char* singular;  ///< "azul"
    /// The second cue, for a pupil who does not tell the colours apart: a
    /// shape of its own drawn on every square of the colour and beside its
    /// option's name, in an ink that stands out on the colour.
    const char* cue;
    std::uint32_t cueInk;
};
/// Blue, red, green, yellow and purple, by position 0 to 4.
const std::array<TapeColour, 5>& tapeColours();
inline constexpr std::uint32_t tapeWhite = 0xFFFFFF;
/// The colour of a square or option by its colour or its option name; white
/// ("Branco") has no shape: the empty square is its cue.
const TapeColour& tapeColourOf(std::uint32_t rgb);
const TapeColour& tapeColourNamed(const std::string& option);

/// A drawn tape: main colour C (1 to 4) and second colour P = C − 1, the
/// pattern length k and the position asked p.
struct Tape {
    int main = 1;
    int k = 3;
    int p = 30;
};

/// What one exercise draws: the tape and the names on options 1 to 3.
struct TapeDraw {
    Tape tape;
    std::array<std::string, 3> options;
};
TapeDraw drawTape(common::Random& random);

/// The colour of square n: C on the multiples of k, P one before them,
/// white elsewhere.
std::uint32_t squareColour(const Tape& tape, int n);
/// The name on the right option: C's, P's or "Branco".
std::string tapeSolution(const Tape& tape);
/// The three option names for the layout draw a (1 to 6).
std::array<std::string, 3> tapeOptions(const Tape& tape, int a);
/// The question: "De que cor será o 31.º quadrado da fita?".
std::string tapeQuestion(const Tape& tape);
/// The four lines of the worked explanation.
std::array<std::string, 4> tapeExplanation(const Tape& tape);

class Exercise10 : public Exercise {
public:
    static constexpr int squares = 23;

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
