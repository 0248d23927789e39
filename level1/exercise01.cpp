/*
 * Builds six pairs in which one number is a multiple of the other, and checks the relation chosen
 * for each in a combo box. The pairs are not kept in members: generate writes them into the text
 * fields, and the check and the correction read them back to work out the expected position. The
 * worked lines are filled in while their panel is hidden, and the panel appears once all rows are
 * right or the correction is asked for.
 */
#include "level1/exercise01.h"

#include "common/text.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace level1 {

using stage::ComboBox;
using stage::EventType;
using stage::TextField;

RelationRow drawRelationRow(common::Random& random) {
    int m = 0, d = 0;
    // Draws again until d divides m and differs from it, so the quotient is at least 2. With m =
    // 12 and d = 4, a draw of 1 to 9 below gives the row 4, 12 with "12 : 4 = 3"; otherwise it is
    // 12, 4 with "12 = 3 × 4".
    do {
        m = random.number(2, 400);
        d = random.number(2, 400);
    } while (m % d != 0 || m == d);
    int q = m / d;
    RelationRow row;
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
    // Each remainder is guarded against a zero divisor. For 4 and 12 the first test fails (4 % 12
    // is 4) and the second gives 1; equal numbers would give 2, as this test comes first.
    if (right != 0 && left % right == 0) return 2;
    if (left != 0 && right % left == 0) return 1;
    return -1;
}

// Row k uses the fields numbered 2k - 1 and 2k, so row 3 reads n5 and n6.
int Exercise01::leftOf(int row) { return common::readInt(sheet_.get<TextField>(name("n", 2 * row - 1))); }
int Exercise01::rightOf(int row) { return common::readInt(sheet_.get<TextField>(name("n", 2 * row))); }

void Exercise01::wire() {
    sheet_.get("btver").on(EventType::Click, [this](stage::Event&) { btver_F(); }, "btver_F");
    sheet_.get("btcor").on(EventType::Click, [this](stage::Event&) { btcor_F(); }, "btcor_F");
}

void Exercise01::generate() {
    sheet_.difficulty(false);
    sheet_.get("btver").show();
    sheet_.get("btcor").show();
    cycle_.reset();
    sheet_.get("propReso1").hide();
    auto& panel = sheet_.get<stage::Clip>("propReso1");
    RelationRows rows = drawRelationRows(sheet_.services().random);
    for (int k = 1; k <= 6; ++k) {
        const RelationRow& row = rows[std::size_t(k - 1)];
        sheet_.get<TextField>(name("n", 2 * k - 1)).setText(std::to_string(row.left));
        sheet_.get<TextField>(name("n", 2 * k)).setText(std::to_string(row.right));
        panel.get<TextField>(name("presolution1", k)).setText(row.resolution);
    }
    for (int k = 1; k <= 6; ++k) {
        sheet_.get(name("xis", k)).hide();
        sheet_.get(name("certo", k)).hide();
        auto& combo = sheet_.get<ComboBox>(name("cmb", k));
        // Undoes the lock that a right answer put on the combo; position 0 is not accepted as
        // right for any row.
        combo.setMouseEnabled(true);
        combo.setSelectedIndex(0);
    }
}

void Exercise01::btver_F() {
    bool allRight = true;
    for (int k = 1; k <= 6; ++k) {
        int a = leftOf(k), b = rightOf(k);
        auto& combo = sheet_.get<ComboBox>(name("cmb", k));
        int chosen = combo.selectedIndex();
        int expected = rightPosition(a, b);
        bool right = expected == 2 ? (chosen == 2 || chosen == 3) : (expected == 1 && chosen == 1);
        if (right) {
            sheet_.get(name("xis", k)).hide();
            sheet_.get(name("certo", k)).show();
            combo.setMouseEnabled(false);  // the right choice is locked
        } else {
            sheet_.get(name("xis", k)).show();
        }
    }
    cycle_.countCheck();
    // The crosses just set serve as the result: one still visible means that its row is wrong.
    for (int k = 1; k <= 6; ++k)
        if (sheet_.get(name("xis", k)).visible()) allRight = false;
    if (allRight) {
        cycle_.end();
        sheet_.get("propReso1").show();
    }
    sheet_.report(allRight);
}

void Exercise01::btcor_F() {
    cycle_.end();
    sheet_.get("propReso1").show();
    for (int k = 1; k <= 6; ++k) {
        sheet_.get(name("xis", k)).hide();
        sheet_.get(name("certo", k)).hide();
        int expected = rightPosition(leftOf(k), rightOf(k));
        // Drawn rows give only 1 or 2 here, so whatever is not a multiple is a divisor; of the two
        // positions accepted for a multiple, 2 is the one shown.
        sheet_.get<ComboBox>(name("cmb", k)).setSelectedIndex(expected == 2 ? 2 : 1);
    }
    sheet_.report(false);
}

}  // namespace level1
