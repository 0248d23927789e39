/*
 * Sets the task of arranging four digits into the greatest or smallest number with a given
 * divisor, reads the row a pupil makes and prepares its correction. The variant fixes the task,
 * and extremesOf tries every ordering to find both extremes. rightRow checks a value against the
 * one the task asks for, while correctionTarget writes that value as text, from which
 * correctionPlaces gives each worm its place.
 */
#include "level1/rules/worm_number.h"

#include <algorithm>
#include <functional>
#include <map>

namespace level1 {

WormTask wormTask(int variant) {
    switch (variant) {
        case 1: return {true, 5};
        case 2: return {true, 2};
        case 3: return {false, 5};
        case 4: return {false, 2};
        case 5: return {true, 10};
        case 6: return {false, 10};
        // Variants 7 and 8 set the same tasks as 5 and 6; only the wording in wormStatement
        // differs.
        case 7: return {true, 10};
        default: return {false, 10};
    }
}

std::string wormStatement(int variant, const Digits& digits) {
    static const char* const conditions[] = {"divisível por 5", "divisível por 2", "divisível por 5",
                                             "divisível por 2", "múltiplo de 10",  "múltiplo de 10",
                                             "múltiplo de 2 e de 5", "múltiplo de 2 e de 5"};
    // Keeps conditions[v - 1] inside its eight entries.
    int v = std::clamp(variant, 1, 8);
    bool greatest = wormTask(v).greatest;
    std::string statement = "O Pipo tem quatro minhocas, cada uma com um algarismo.\n"
                            "Arruma-as em fila e forma o " + std::string(greatest ? "MAIOR" : "MENOR") +
                            " número possível que seja " + conditions[v - 1] + ".";
    // The smallest arrangement may start with a 0, which the four places'
    // names (thousands to units) would not let a pupil guess. Said only when
    // some arrangement that meets the condition does start with a 0: where
    // the 0 must stay in the units, the line would mislead. The example is
    // odd and ends in 3, so it is never an answer itself.
    if (!greatest && extremesOf(digits, wormTask(v).divisor).menor < 1000)
        statement += "\nA minhoca do 0 também pode ficar à frente: 0123 é o número 123.";
    return statement;
}

std::string correctionNote(const WormTask& task, const WormExtremes& extremes) {
    std::string target = correctionTarget(task, extremes);
    auto zeros = target.find_first_not_of('0');
    // Position 0 means no leading zero and npos means all zeros; neither needs a note. "0135"
    // gives 1 and the singular text, "0013" gives 2 and the plural.
    if (zeros == 0 || zeros == std::string::npos) return "";
    std::string number = std::to_string(extremes.menor);
    return (zeros == 1 ? "A minhoca do 0 ficou à frente:\n" : "As minhocas do 0 ficaram à frente:\n") + target +
           " é o número " + number + ".";
}

std::array<int, 24> orderingsOf(const Digits& digits) {
    // Positions are permuted, not digits, so repeated digits still give 24 values. They must start
    // ascending, or next_permutation would end before reaching every ordering.
    std::array<int, 4> positions{0, 1, 2, 3};
    std::array<int, 24> values{};
    std::size_t n = 0;
    do {
        values[n++] = digits[std::size_t(positions[0])] * 1000 + digits[std::size_t(positions[1])] * 100 +
                      digits[std::size_t(positions[2])] * 10 + digits[std::size_t(positions[3])];
    } while (std::next_permutation(positions.begin(), positions.end()));
    return values;
}

WormExtremes extremesOf(const Digits& digits, int divisor) {
    WormExtremes e;
    for (int value : orderingsOf(digits)) {
        if (value % divisor != 0) continue;
        e.maior = std::max(e.maior, value);
        e.menor = std::min(e.menor, value);
    }
    return e;
}

Digits wormDigits(const Digits& n, int r) {
    if (r < 20) return {n[0], n[1], n[2], n[3]};
    if (r < 40) return {n[1], n[0], n[3], n[2]};
    if (r < 60) return {n[2], n[0], n[1], n[3]};
    if (r < 80) return {n[3], n[2], n[1], n[0]};
    return {n[2], n[1], n[0], n[3]};
}

WormDraw drawWorms(common::Random& random) {
    WormDraw draw;
    draw.variant = random.number(1, 8);
    int divisor = wormTask(draw.variant).divisor;
    int n = 0;
    // Drawing a number that already meets the condition ensures that at least one ordering of its
    // digits does. The digits of 1350 are 1, 3, 5 and 0, and wormDigits then rearranges them for
    // display.
    do n = random.number(1000, 9999);
    while (n % divisor != 0);
    draw.number = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    draw.shown = wormDigits(draw.number, random.number(0, 100));
    return draw;
}

int readRow(const std::array<double, 4>& xs, const Digits& digits) {
    // One digit per distinct x, the lowest-numbered worm's; rightmost first.
    std::map<double, int, std::greater<>> byX;
    // try_emplace keeps the first digit stored for an x, so worms at exactly the same x count once
    // and the value has fewer digits.
    for (std::size_t i = 0; i < xs.size(); ++i) byX.try_emplace(xs[i], digits[i]);
    int value = 0, weight = 1;
    // Digits 1, 3, 5, 0 at x 10, 30, 20, 40 are read as 0, 3, 5, 1 with weights 1 to 1000, giving
    // 1530.
    for (const auto& [x, digit] : byX) {
        value += digit * weight;
        weight *= 10;
    }
    return value;
}

std::array<int, 4> correctionPlaces(const Digits& digits, const std::string& target) {
    std::array<int, 4> places{-1, -1, -1, -1};
    std::array<bool, 4> taken{};
    for (std::size_t w = 0; w < digits.size(); ++w) {
        for (std::size_t p = 0; p < 4 && p < target.size(); ++p) {
            // A taken place is skipped, so equal digits go to different places: 5, 0, 5, 1 with
            // target "0155" gives 2, 0, 3, 1. A worm whose digit finds no free match keeps -1.
            if (taken[p] || target[p] - '0' != digits[w]) continue;
            taken[p] = true;
            places[w] = int(p);
            break;
        }
    }
    return places;
}

bool rightRow(const WormTask& task, const WormExtremes& extremes, int value) {
    return value == (task.greatest ? extremes.maior : extremes.menor);
}

std::string correctionTarget(const WormTask& task, const WormExtremes& extremes) {
    if (task.greatest) return std::to_string(extremes.maior);
    std::string s = std::to_string(extremes.menor);
    // Restores the leading zeros an int loses, so 135 becomes "0135". The size test keeps the
    // unsigned subtraction from wrapping.
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace level1
