/*
 * Runs two typed-answer exercises that share one pattern: generate() draws the numbers and stores
 * the expected answers, a check compares the boxes with them, and the correction writes them in. A
 * check or correction therefore relies on generate() having run first. The cycle object counts
 * checks and is ended by a right check or by the correction. Both exercises use the same mark
 * names.
 */
#include "level1/divisor_lists.h"

#include "common/text.h"
#include "level1/rules/numbers.h"

namespace level1 {

using stage::EventType;

namespace {

// Flips both marks together, so a second check replaces the first verdict: a right box 2 shows
// certo042 and hides errado042.
void showMarks(Sheet& sheet, int box, bool right) {
    sheet.show("certo04" + std::to_string(box), right);
    sheet.show("errado04" + std::to_string(box), !right);
}

}  // namespace

// ---- Exercise 4 ------------------------------------------------------------

void Exercise04::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver4").on(EventType::Click, [this](stage::Event&) { btver4_F(); }, "btver4_F");
    sheet_.get("btcor4").on(EventType::Click, [this](stage::Event&) { btcor4_F(); }, "btcor4_F");
}

void Exercise04::generate() {
    sheet_.show("certo041", false);
    sheet_.show("errado041", false);
    sheet_.resetBoxes(boxes_);
    cycle_.reset();
    varDV_ = drawDivisorListNumber(sheet_.services().random);
    sheet_.difficulty(hardDivisorList(varDV_));
    // Kept as text because the check and the correction both work from this one string.
    divisoresT_ = divisorList(varDV_);
    sheet_.setText("enunciadoTXT", divisorListStatement(varDV_));
}

void Exercise04::btver4_F() {
    cycle_.countCheck();
    bool right = verificaStringsDiv(sheet_.textOf("txt04"), divisoresT_) == 1;
    showMarks(sheet_, 1, right);
    sheet_.report(right);
    if (right) cycle_.end();
}

void Exercise04::btcor4_F() {
    sheet_.correctBoxes(boxes_, {divisoresT_});
    cycle_.end();
}

// ---- Exercise 5 ------------------------------------------------------------

void Exercise05::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver5").on(EventType::Click, [this](stage::Event&) { btver5_F(); }, "btver5_F");
    sheet_.get("btcor5").on(EventType::Click, [this](stage::Event&) { btcor5_F(); }, "btcor5_F");
}

void Exercise05::generate() {
    sheet_.difficulty(true);
    for (int box = 1; box <= 4; ++box) {
        sheet_.show("certo04" + std::to_string(box), false);
        sheet_.show("errado04" + std::to_string(box), false);
    }
    sheet_.resetBoxes(boxes_);
    cycle_.reset();

    auto [a, b] = drawWalkPair(sheet_.services().random);
    varDV1_ = a;
    varDV2_ = b;
    answers_ = walkAnswers(a, b);
    // Taking the last entry as the greatest relies on commonDivisors returning a non-empty list in
    // ascending order.
    maiorTTC_ = commonDivisors(a, b).back();

    std::string as = std::to_string(a), bs = std::to_string(b);
    sheet_.setText("proRtxt", workHeading(a, b));
    sheet_.setText("proRtxt1", as);
    sheet_.setText("proRtxt2", bs);
    sheet_.setText("proRtxt3", commonDivisorsLabel(a, b));
    sheet_.setText("enunciadoTXT", walkStory(a, b));
}

void Exercise05::btver5_F() {
    cycle_.countCheck();
    bool all = true;
    // There is no early exit, so the boxes after a wrong one still get their marks.
    for (int box = 1; box <= 4; ++box) {
        const std::string& typed = sheet_.textOf(boxes_[std::size_t(box - 1)].box);
        // Boxes 1 to 3 are compared as lists; box 4 is read as a number. Boxes count from 1 but
        // the vectors from 0, so box 4 reads boxes_[3].
        bool right = box < 4 ? verificaStringsDiv(typed, answers_[std::size_t(box - 1)]) == 1
                             : common::readInt(typed) == maiorTTC_;
        showMarks(sheet_, box, right);
        all = all && right;
    }
    sheet_.report(all);
    if (all) cycle_.end();
}

void Exercise05::btcor5_F() {
    sheet_.correctBoxes(boxes_, {answers_.begin(), answers_.end()});
    cycle_.end();
}

}  // namespace level1
