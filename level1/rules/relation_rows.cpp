/*
 * Draws rows of a number and one of its divisors, and judges the relation chosen for them.
 * rightPosition holds the rule that rightChoice and correctedPosition both build on.
 */
#include "level1/rules/relation_rows.h"

namespace level1 {

RelationRow drawRelationRow(common::Random& random) {
    int m = 0, d = 0;
    do {
        m = random.number(2, 400);
        d = random.number(2, 400);
    } while (m % d != 0 || m == d);
    int q = m / d;
    RelationRow row;
    // For m = 12 and d = 3, a draw of 1 to 9 shows 3 and 12 with "12 : 3 = 4"; otherwise 12 and 3
    // with "12 = 4 × 3".
    if (random.number(1, 20) < 10) {
        row = {d, m, std::to_string(m) + " : " + std::to_string(d) + " = " + std::to_string(q)};
    } else {
        row = {m, d, std::to_string(m) + " = " + std::to_string(q) + " \u00D7 " + std::to_string(d)};
    }
    return row;
}

RelationRows drawRelationRows(common::Random& random) {
    RelationRows rows;
    for (auto& row : rows) row = drawRelationRow(random);
    return rows;
}

int rightPosition(int left, int right) {
    // Tested first, so equal numbers give 2.
    if (right != 0 && left % right == 0) return 2;
    if (left != 0 && right % left == 0) return 1;
    return -1;
}

bool rightChoice(int left, int right, int chosen) {
    int expected = rightPosition(left, right);
    return expected == 2 ? (chosen == 2 || chosen == 3) : (expected == 1 && chosen == 1);
}

int correctedPosition(int left, int right) { return rightPosition(left, right) == 2 ? 2 : 1; }

}  // namespace level1
