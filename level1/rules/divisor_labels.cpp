#include "level1/rules/divisor_labels.h"

#include <algorithm>
#include <vector>

#include "level1/rules/numbers.h"

namespace level1 {

LabelDraw drawLabels(common::Random& random) {
    LabelDraw draw;
    std::vector<int> divisors, others;
    do {
        draw.v = random.number(6, 400);
        divisors = divisorsOf(draw.v);
        others.clear();
        for (int d = 1; d <= draw.v && others.size() < 8; ++d)
            if (draw.v % d != 0) others.push_back(d);
        // 6 has only two numbers below it that do not divide it (4 and 5):
        // draw again so that every label carries a number.
    } while (divisors.size() < 4 || others.size() < 4);
    random.shuffle(divisors);
    random.shuffle(others);
    for (std::size_t i = 0; i < 4; ++i) {
        draw.labels[i] = divisors[i];
        draw.labels[i + 4] = others[i];
    }
    std::sort(draw.labels.begin(), draw.labels.end());
    return draw;
}

std::string labelsStatement(int v) {
    return "Escolhe todas as etiquetas que apresentam um número que é divisor de " + std::to_string(v) + ".";
}

bool divides(int label, int v) { return label != 0 && v % label == 0; }

bool hardLabels(int v) { return v > 100; }

}  // namespace level1
