// Exercise 6's rules: the target's place in the goal, n and the four
// options, one of them a multiple of n.
#pragma once

#include <array>
#include <string>

#include "common/random.h"

namespace level1 {

/// A place in the goal scene, relative to its anchor.
struct GoalSpot {
    double x = 0, y = 0;
};

/// The four options: k × n and three numbers strictly between two
/// consecutive multiples of n, in the order of their decimal texts.
std::array<int, 4> goalOptions(common::Random& random, int n, int k);
/// Sorted as texts, character by character: 105 comes before 98.
void sortAsText(std::array<int, 4>& numbers);

/// What one exercise draws: the target's place in the goal (relative to the
/// scene's anchor), n, k and the four options.
struct GoalDraw {
    GoalSpot target;
    int n = 6, k = 2;
    std::array<int, 4> options{};
};
GoalDraw drawGoal(common::Random& random);
/// True for the option that scores: a multiple of n.
bool scores(int option, int n);
/// The key's worked answer: the multiple as a product, "36 = 6 × 6".
std::string goalProduct(const GoalDraw& draw);
std::string goalStatement(int n);

}  // namespace level1
