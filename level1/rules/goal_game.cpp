/*
 * Draws a goal exercise with four numbers of which one is a multiple of n, and writes its texts.
 * drawGoal picks n and k first because goalOptions builds every option from them.
 */
#include "level1/rules/goal_game.h"

#include <algorithm>

namespace level1 {

void sortAsText(std::array<int, 4>& numbers) {
    std::sort(numbers.begin(), numbers.end(), [](int a, int b) { return std::to_string(a) < std::to_string(b); });
}

std::array<int, 4> goalOptions(common::Random& random, int n, int k) {
    // Needs n of at least 6, or the range 1 to n - 5 is empty. With n = 7 and k = 3 the options
    // are 21, one of 22 to 23, one of 43 to 48 and one of 15 to 20.
    std::array<int, 4> options{
        k * n,
        k * n + random.number(1, n - 5),
        2 * k * n + random.number(1, n - 1),
        k * n - random.number(1, n - 1),
    };
    sortAsText(options);
    return options;
}

GoalDraw drawGoal(common::Random& random) {
    GoalDraw draw;
    draw.target.x = random.number(131, 329);
    draw.target.y = random.number(100, 219);
    draw.n = random.number(6, 60);
    draw.k = random.number(2, 20);
    draw.options = goalOptions(random, draw.n, draw.k);
    return draw;
}

bool scores(int option, int n) { return n != 0 && option % n == 0; }

std::string goalProduct(const GoalDraw& draw) {
    return std::to_string(draw.k * draw.n) + " = " + std::to_string(draw.k) + " \u00D7 " + std::to_string(draw.n);
}

std::string goalStatement(int n) {
    return "Tenta marcar golo. Para conseguires marcar, tens de escolher a resposta certa. "
           "Escolhe o número que é múltiplo de " + std::to_string(n) + ".";
}

}  // namespace level1
