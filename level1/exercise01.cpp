/*
 * Fills six rows with number pairs and judges the relation chosen in each row's combo box. The
 * pairs are not stored in the class: the check and the correction read them back from the text
 * fields, so those fields must keep plain numbers and generate() must fill them first. The crosses
 * serve as state too, because the overall verdict is taken from their visibility.
 */
#include "level1/exercise01.h"

#include "common/text.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace level1 {

using stage::ComboBox;
using stage::EventType;
using stage::TextField;

// Two fields per row, numbered straight through: row 3 has n5 on the left and n6 on the right.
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
        // The worked lines are written while the panel is hidden; a fully right check or the
        // correction reveals it.
        panel.get<TextField>(name("presolution1", k)).setText(row.resolution);
    }
    for (int k = 1; k <= 6; ++k) {
        sheet_.get(name("xis", k)).hide();
        sheet_.get(name("certo", k)).hide();
        auto& combo = sheet_.get<ComboBox>(name("cmb", k));
        // Undoes the lock btver_F puts on a right choice.
        combo.setMouseEnabled(true);
        combo.setSelectedIndex(0);
    }
}

void Exercise01::btver_F() {
    bool allRight = true;
    for (int k = 1; k <= 6; ++k) {
        int a = leftOf(k), b = rightOf(k);
        auto& combo = sheet_.get<ComboBox>(name("cmb", k));
        if (rightChoice(a, b, combo.selectedIndex())) {
            // A cross left by an earlier wrong try must go, or the verdict loop below would still
            // count this row as wrong.
            sheet_.get(name("xis", k)).hide();
            sheet_.get(name("certo", k)).show();
            combo.setMouseEnabled(false);  // the right choice is locked
        } else {
            sheet_.get(name("xis", k)).show();
        }
    }
    cycle_.countCheck();
    // The loop above leaves a cross visible exactly on the wrong rows, so a single visible one
    // makes the whole check wrong.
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
        sheet_.get<ComboBox>(name("cmb", k)).setSelectedIndex(correctedPosition(leftOf(k), rightOf(k)));
    }
    // Reported as not right, although the rows now show the right choices, because the correction
    // filled them in.
    sheet_.report(false);
}

}  // namespace level1
