/*
 * Runs a one-box exercise with a panel of worked steps. generate() draws the number, derives the
 * answer and fills the panel while it is hidden; the button that opens the panel appears after a
 * right check or the correction, so the working stays out of sight until then.
 */
#include "level1/odd_multiple.h"

#include "common/panel_keys.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

void Exercise11::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver11").on(EventType::Click, [this](stage::Event&) { btver11_F(); }, "btver11_F");
    sheet_.get("btcor11").on(EventType::Click, [this](stage::Event&) { btcor11_F(); }, "btcor11_F");
    sheet_.get("verPR11").on(EventType::Click, [this](stage::Event&) { sheet_.show("PR11", true); }, "verPR11_F");
    auto& panel = sheet_.get<stage::Clip>("PR11");
    auto& close = panel.get<stage::Node>("botaoClose");
    close.on(EventType::Click, [this](stage::Event&) { sheet_.show("PR11", false); }, "PR11botaoClose_F");
    common::keepKeysIn(panel, close);
}

void Exercise11::generate() {
    sheet_.show("verPR11", false);
    sheet_.show("PR11", false);
    sheet_.show("certo11", false);
    sheet_.show("errado11", false);
    sheet_.resetBoxes(boxes_);
    cycle_.reset();
    sheet_.difficulty(true);

    geraMultiplo11_ = drawOddMultipleNumber(sheet_.services().random);
    resposta11_ = oddMultipleAnswer(geraMultiplo11_);
    sheet_.setText("txte11", std::to_string(geraMultiplo11_) + ".");
    auto fields = panelFields(geraMultiplo11_);
    auto& panel = sheet_.get<stage::Clip>("PR11");
    // Refilled with each new number so that the working matches it; t1 takes fields[0] and t9
    // takes fields[8].
    for (int i = 1; i <= 9; ++i) panel.get<stage::TextField>("t" + std::to_string(i)).setText(fields[std::size_t(i - 1)]);
}

void Exercise11::btver11_F() {
    cycle_.countCheck();
    // Compared as text, not as a number: for N = 90 the answer is 75, and "075" would be wrong.
    bool right = sheet_.textOf("txt11") == std::to_string(resposta11_);
    sheet_.show("certo11", right);
    sheet_.show("errado11", !right);
    sheet_.report(right);
    // A wrong answer leaves the cycle open and the panel's button hidden, so the pupil can try
    // again.
    if (!right) return;
    cycle_.end();
    sheet_.show("verPR11", true);
}

void Exercise11::btcor11_F() {
    sheet_.correctBoxes(boxes_, {std::to_string(resposta11_)});
    cycle_.end();
    sheet_.show("verPR11", true);
    sheet_.report(false);
}

}  // namespace level1
