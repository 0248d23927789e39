/*
 * Finds the greatest odd multiple of 15 not above n and writes the steps that lead to it.
 * panelFields combines the direct search of oddMultipleAnswer with the route a pupil follows: from
 * lastEndingIn5 down in tens through passedOver.
 */
#include "level1/rules/odd_multiple.h"

#include "level1/rules/numbers.h"

namespace level1 {

int drawOddMultipleNumber(common::Random& random) { return random.number(90, 200); }

int oddMultipleAnswer(int n) {
    // Ending in 5 is tested as a multiple of 5 but not of 10. From 120 the search stops at 105;
    // below 15 it runs down to 0.
    int r = n;
    while (r > 0 && !(r % 5 == 0 && r % 10 != 0 && r % 3 == 0)) --r;
    return r;
}

int lastEndingIn5(int n) {
    int l = n;
    while (l > 0 && l % 10 != 5) --l;
    return l;
}

std::vector<int> passedOver(int n) {
    std::vector<int> out;
    // Each step of 10 changes the remainder by 3, so at most two numbers are passed over: 125
    // gives 125 and 115, then stops at 105.
    for (int l = lastEndingIn5(n); l > 0 && l % 3 != 0; l -= 10) out.push_back(l);
    return out;
}

std::string conclusionLine(int r) {
    std::string digits, rs = std::to_string(r);
    int sum = 0;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        if (i > 0) digits += " + ";
        digits += rs[i];
        sum += rs[i] - '0';
    }
    return " :: " + rs + " é múltiplo de 3 (porque " + rs + "= " + std::to_string(r / 3) +
           " \u00D7 3 ou, pelo critério de divisibilidade por 3, porque a soma dos algarismos, " + digits + " = " +
           std::to_string(sum) + ", é múltiplo de 3).";
}

std::array<std::string, 9> panelFields(int n) {
    int l = lastEndingIn5(n), r = oddMultipleAnswer(n);
    auto list = passedOver(n);
    std::string ns = std::to_string(n);
    std::array<std::string, 9> t;
    // The punctuation goes with its number, so that no space comes before it
    // however wide the number is: "120: 120, 119, …".
    t[0] = std::to_string(n - 1) + ", …";
    t[1] = std::to_string(n - n % 5) + ".";
    t[2] = ns;
    t[3] = std::to_string(n - n % 3) + ".";
    t[4] = ns + ":";
    t[5] = ns + ",";
    t[6] = joinNumbers({l, l - 10, l - 20, l - 30}, ", ") + ",...";
    // With nothing passed over, as for 105 to 114, the conclusion moves up to t[7] and t[8] stays
    // empty.
    if (list.empty()) {
        t[7] = conclusionLine(r);
    } else {
        t[7] = " :: " + joinNumbers(list, ", ") + (list.size() == 1 ? " não é múltiplo de 3;" : " não são múltiplos de 3;");
        t[8] = conclusionLine(r);
    }
    return t;
}

}  // namespace level1
