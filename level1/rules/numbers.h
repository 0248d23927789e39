// Whole-number helpers that the level-1 generators and checks share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace level1 {

/// Every divisor of n from 1 up to n itself, ascending (empty for n < 1).
std::vector<int> divisorsOf(int n);

/// The numbers that divide both a and b, ascending.
std::vector<int> commonDivisors(int a, int b);

/// Numbers joined by the separator: {1, 2, 3} with "," gives "1,2,3".
std::string joinNumbers(const std::vector<int>& numbers, std::string_view separator = ",");

/// Splits a text at every separator; "" is one empty entry and a trailing
/// separator makes an empty last entry.
std::vector<std::string> splitAt(std::string_view text, char separator);

}  // namespace level1
