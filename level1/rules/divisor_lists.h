// Exercises 4 and 5's rules: the divisors of one number, and the divisors
// of two numbers, their common divisors and the greatest of them for the
// walk story; the test of a typed list.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/random.h"

namespace level1 {

/// The list test: 1 when the answer holds exactly the key's entries in any
/// order (entries split at "," and compared as texts), else 0.
int verificaStringsDiv(std::string_view answer, std::string_view key);

/// Exercise 4's number: drawn from 12 to 400 until it is not a prime.
int drawDivisorListNumber(common::Random& random);

/// Exercise 4's worked answer: every divisor of v, ascending, as "1,2,3".
std::string divisorList(int v);
/// True for a number the score bar marks as hard (above 100).
bool hardDivisorList(int v);

/// Exercise 5's pair: a from 16 to 60, b from a + 10 to 140, with at least
/// three common divisors.
struct WalkPair {
    int a = 0, b = 0;
};
WalkPair drawWalkPair(common::Random& random);
std::string walkStory(int a, int b);
/// Exercise 4's statement for v.
std::string divisorListStatement(int v);
/// Exercise 5's heading of the work ("Regista os divisores de 24 e de 36:")
/// and the label of the common divisors' row ("Divisores comuns de 24 e de 36 =").
std::string workHeading(int a, int b);
std::string commonDivisorsLabel(int a, int b);

/// Exercise 5's worked answers, box by box: the divisors of a, of b, their
/// common divisors (lists as "1,2,3") and the greatest of them.
std::array<std::string, 4> walkAnswers(int a, int b);
}  // namespace level1
