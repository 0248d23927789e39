/*
 * Finds divisors by trying every candidate from 1 upwards, and turns lists of numbers into text
 * and text into entries.
 */
#include "level1/rules/numbers.h"

namespace level1 {

std::vector<int> divisorsOf(int n) {
    std::vector<int> out;
    for (int d = 1; d <= n; ++d)
        if (n % d == 0) out.push_back(d);
    return out;
}

std::vector<int> commonDivisors(int a, int b) {
    std::vector<int> out;
    // Stops at the smaller number, since no larger one can divide both; if either is below 1 the
    // result is empty.
    for (int d = 1; d <= a && d <= b; ++d)
        if (a % d == 0 && b % d == 0) out.push_back(d);
    return out;
}

std::string joinNumbers(const std::vector<int>& numbers, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += separator;
        out += std::to_string(numbers[i]);
    }
    return out;
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        // After a trailing separator start equals the text's size, which find and substr both
        // accept: "1,2," gives "1", "2" and "".
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace level1
