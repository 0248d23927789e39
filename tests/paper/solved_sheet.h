// The answers to a printed sheet worked out afresh from the numbers printed
// on it, with this test's own arithmetic (divisors, multiples, the worms'
// orderings, the riddle's years, the tape's period), to hold the printed key
// against; and the numbers themselves, to hold the generators against.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "printed_document.h"

namespace papertest {

/// The numbers an exercise shows on the sheet, read from its text.
struct PrintedNumbers {
    std::vector<int> values;  ///< in the order printed (see numbersOf)
    std::string error;        ///< what could not be read
};

/// Exercise 1: left and right of each row. 2: the four digits on the worms,
/// then the divisor the statement names, then 1 for MAIOR or 0 for MENOR.
/// 3: none (the riddle is read from its words). 4 and 7: the number, then
/// 7's eight labels. 5: the two numbers. 6: n, then the four options.
/// 8 and 9: the smaller and the larger number, then the four pieces.
/// 10: the position asked. 11: N.
PrintedNumbers numbersOf(const Entry& exercise);

/// What the key must say for the exercise: its first line exactly, and
/// texts it must hold somewhere.
struct ExpectedKey {
    std::string firstLine;  ///< empty: not checked
    std::vector<std::string> holds;
    std::string error;
};
ExpectedKey solve(const Entry& exercise);

/// Exercises 8 and 9: the numbers of the left, middle and right region, as
/// the key must place them ("—" for an empty region), and as it does place
/// them, each number by the region whose middle it stands nearest to.
std::array<std::string, 3> solveRegions(const Entry& exercise);
std::array<std::string, 3> regionsInKey(const Entry& key);

}  // namespace papertest
