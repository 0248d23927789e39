/*
 * Finds the longest worked lists by trying every number and pair in the ranges, skipping those the
 * draws would reject.
 */
#include "level1/rules/longest_answers.h"

#include <algorithm>

#include "level1/rules/divisor_lists.h"
#include "level1/rules/numbers.h"

namespace level1 {

// The ranges are drawDivisorListNumber's and drawWalkPair's (divisor_lists.cpp).

std::size_t longestDivisorList() {
    std::size_t longest = 0;
    for (int v = 12; v <= 400; ++v)
        if (divisorsOf(v).size() > 2) longest = std::max(longest, divisorList(v).size());
    return longest;
}

std::array<std::size_t, 3> longestWalkLists() {
    std::array<std::size_t, 3> longest{};
    for (int a = 16; a <= 60; ++a)
        for (int b = a + 10; b <= 140; ++b) {
            if (commonDivisors(a, b).size() < 3) continue;
            auto answers = walkAnswers(a, b);
            // Each list keeps its own maximum, so the three lengths may come from different pairs.
            // The fourth answer, the greatest common divisor, is not measured.
            for (std::size_t i = 0; i < 3; ++i) longest[i] = std::max(longest[i], answers[i].size());
        }
    return longest;
}

}  // namespace level1
