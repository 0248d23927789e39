/*
 * Shows numbered labels for the pupil to mark as divisors of the drawn number varDV7_, and judges
 * the marks. The visibility of a label's mark is the only record of the choice, and its number is
 * read back from the text field, so generate must have filled the fields before a check or a
 * correction. label_F flips a mark, btver7_F compares the marks with divides, and btcor7_F sets
 * them from it.
 */
#include "level1/divisor_labels.h"

#include "common/text.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

namespace {

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }
std::string labelName(int i) { return indexed("bt7", i); }
std::string numberName(int i) { return indexed("nD7", i); }
std::string markName(int i) { return indexed("assSeta", i); }

}  // namespace

int Exercise07::numberOn(int label) { return common::readInt(sheet_.get<stage::TextField>(numberName(label))); }

void Exercise07::wire() {
    for (int i = 1; i <= labels; ++i)
        sheet_.get(labelName(i)).on(EventType::Click, [this, i](stage::Event&) { label_F(i); }, labelName(i) + "_F");
    sheet_.get("btver7").on(EventType::Click, [this](stage::Event&) { btver7_F(); }, "btver7_F");
    sheet_.get("btcor7").on(EventType::Click, [this](stage::Event&) { btcor7_F(); }, "btcor7_F");
}

void Exercise07::generate() {
    for (int i = 1; i <= labels; ++i) sheet_.show(markName(i), false);
    alphaB07(1);
    sheet_.setText("msgT07", "");
    cycle_.reset();
    LabelDraw draw = drawLabels(sheet_.services().random);
    varDV7_ = draw.v;
    sheet_.difficulty(hardLabels(draw.v));
    for (int i = 1; i <= labels; ++i) sheet_.setText(numberName(i), std::to_string(draw.labels[std::size_t(i - 1)]));
    sheet_.setText("enunciadoTXT", labelsStatement(draw.v));
}

// 1 gives the look of an open exercise; any other value dims labels and numbers to 0.3 and takes
// the hand cursor away.
void Exercise07::alphaB07(int on) {
    for (int i = 1; i <= labels; ++i) {
        auto& label = sheet_.get(labelName(i));
        label.setAlpha(on == 1 ? 1 : 0.3);
        label.setHandCursor(on == 1);
        sheet_.get(numberName(i)).setAlpha(on == 1 ? 1 : 0.3);
    }
}

// Has to follow alphaB07(0), which would dim these numbers again. Only the numbers light up; the
// labels under them stay dimmed.
void Exercise07::brightenDivisors() {
    for (int i = 1; i <= labels; ++i) {
        if (divides(numberOn(i), varDV7_)) sheet_.get(numberName(i)).setAlpha(1);
    }
}

void Exercise07::label_F(int label) {
    auto& mark = sheet_.get(markName(label));
    mark.setVisible(!mark.visible());
    sheet_.setText("msgT07", "");
}

void Exercise07::btver7_F() {
    cycle_.countCheck();
    int right = 0;
    for (int i = 1; i <= labels; ++i) {
        // A label is right when mark and divisibility agree, so leaving a non-divisor unmarked
        // counts too: with 12 drawn, 3 marked and 5 unmarked are both right, while 4 unmarked is
        // not.
        if (divides(numberOn(i), varDV7_) == sheet_.get(markName(i)).visible()) ++right;
    }
    if (right == labels) {
        sheet_.setText("msgT07", "Parabéns! Estás no bom caminho...");
        alphaB07(0);
        brightenDivisors();
        sheet_.report(true);
        cycle_.end();
        return;
    }
    sheet_.setText("msgT07", "Tenta outra vez. Acertaste em " + std::to_string(right) + ".");
    sheet_.report(false);
}

void Exercise07::btcor7_F() {
    for (int i = 1; i <= labels; ++i) {
        // Also removes the marks the pupil put on non-divisors.
        sheet_.show(markName(i), divides(numberOn(i), varDV7_));
    }
    alphaB07(0);
    brightenDivisors();
    cycle_.end();
}

}  // namespace level1
