// The longest answers the generators of exercises 4 and 5 can draw, in
// characters as the app writes them ("1,2,4"): a printed sheet gives every
// sheet room for the longest, so that the room tells nothing of the answer.
#pragma once

#include <array>
#include <cstddef>

namespace level1 {

/// Exercise 4: the longest list of the divisors of a number it draws.
std::size_t longestDivisorList();
/// Exercise 5: the longest lists of the divisors of the smaller number, of
/// the greater, and of the common divisors, over the pairs it draws.
std::array<std::size_t, 3> longestWalkLists();

}  // namespace level1
