/*
 * Shows one drawn riddle and judges the typed year as text: generate keeps the riddle's index in
 * varTG_, and the check and the correction both look up the answer from it.
 */
#include "level1/birth_year.h"

namespace level1 {

using stage::EventType;

void Exercise03::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver3").on(EventType::Click, [this](stage::Event&) { btver3_F(); }, "btver3_F");
    sheet_.get("btcor3").on(EventType::Click, [this](stage::Event&) { btcor3_F(); }, "btcor3_F");
}

void Exercise03::generate() {
    sheet_.difficulty(true);
    sheet_.show("certo031", false);
    sheet_.show("errado031", false);
    sheet_.resetBoxes(boxes_);
    cycle_.reset();
    varTG_ = drawRiddle(sheet_.services().random);
    sheet_.setText("enunciadoTXT", birthYearRiddles()[std::size_t(varTG_)].statement);
}

void Exercise03::btver3_F() {
    cycle_.countCheck();
    bool right = sheet_.textOf("txt03") == riddleAnswer(varTG_);
    sheet_.show("certo031", right);
    sheet_.show("errado031", !right);
    sheet_.report(right);
    // A wrong check leaves the cycle open for another try; a right one ends it, as the correction
    // does.
    if (right) cycle_.end();
}

void Exercise03::btcor3_F() {
    sheet_.correctBoxes(boxes_, {riddleAnswer(varTG_)});
    cycle_.end();
}

}  // namespace level1
