// Exercise 10's rules: a tape of coloured squares that repeats a pattern
// of k squares, the colour of a square far along it, the options and the
// worked explanation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/random.h"

namespace level1 {

/// The squares the tape shows.
inline constexpr int tapeSquares = 23;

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

}  // namespace level1
