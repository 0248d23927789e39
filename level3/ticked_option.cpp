/*
 * Runs a question answered by ticking one option. The visible tick is itself the answer: clicks
 * move it, isRight reads it, and again and closePanel overwrite it. prepare has to come first,
 * since it clears the ticks and attaches the click handlers.
 */
#include "level3/ticked_option.h"

#include "level3/marks.h"
#include "stage/clip.h"

namespace level3 {

stage::Node& TickedOption::tick(int k) const { return set_.get<stage::Node>("assinala0" + std::to_string(k)); }

void TickedOption::showOnlyTick(int k) {
    // Ticks count from 1, so k = 0 matches none and hides them all.
    for (int i = 1; i <= question_.options; ++i) tick(i).setVisible(i == k);
}

void TickedOption::prepare() {
    set_.get<stage::Node>("tipoFracao").hide();
    hideMarks(set_);
    showOnlyTick(0);
    for (int k = 1; k <= question_.options; ++k) {
        std::string button = "assinalaBT" + std::to_string(k);
        set_.get<stage::Node>(button).on(stage::EventType::Click, [this, k](stage::Event&) { assinalaBT_F(k); },
                                         button + "_F");
    }
}

void TickedOption::assinalaBT_F(int k) { showOnlyTick(k); }

bool TickedOption::isRight() const { return tick(question_.rightOption).visible(); }

void TickedOption::showVerdict(bool right) { level3::showVerdict(set_, right); }

void TickedOption::hideWrongMark() { level3::hideWrongMark(set_); }

void TickedOption::again() {
    hideWrongMark();
    showOnlyTick(0);
}

void TickedOption::closePanel() { showOnlyTick(question_.rightOption); }

}  // namespace level3
