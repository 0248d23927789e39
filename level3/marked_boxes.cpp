#include "level3/marked_boxes.h"

#include <algorithm>

#include "level3/marks.h"
#include "stage/clip.h"

namespace level3 {

stage::Node& MarkedBoxes::mark(int k) const { return set_.get<stage::Node>("marcadorS" + std::to_string(k)); }

bool MarkedBoxes::isRightBox(int k) const {
    return std::find(question_.rightBoxes.begin(), question_.rightBoxes.end(), k) != question_.rightBoxes.end();
}

void MarkedBoxes::showExactlyTheRightMarks() {
    for (int k = 1; k <= boxCount(); ++k) mark(k).setVisible(isRightBox(k));
}

void MarkedBoxes::prepare() {
    set_.get<stage::Node>("tipoFracao").hide();
    hideMarks(set_);
    marked_ = 0;
    for (int k = 1; k <= boxCount(); ++k) {
        mark(k).hide();
        const std::string& name = question_.boxes[std::size_t(k - 1)];
        auto& box = set_.get<stage::Node>(name);
        box.setMouseEnabled(true);
        box.on(stage::EventType::Click, [this, k](stage::Event&) { box_F(k); }, name + "_F");
    }
}

void MarkedBoxes::box_F(int k) {
    auto& m = mark(k);
    if (m.visible()) {
        m.hide();
        --marked_;
    } else if (marked_ < question_.markLimit) {
        m.show();
        ++marked_;
    }
}

bool MarkedBoxes::isRight() const {
    // A question that takes one mark names its one right box: that box must
    // be marked. A question that takes several asks for a set, and the set
    // marked must be exactly the right one, or marking every box would pass.
    if (question_.markLimit <= 1)
        return std::all_of(question_.rightBoxes.begin(), question_.rightBoxes.end(),
                           [this](int k) { return mark(k).visible(); });
    for (int k = 1; k <= boxCount(); ++k)
        if (mark(k).visible() != isRightBox(k)) return false;
    return true;
}

void MarkedBoxes::showVerdict(bool right) { level3::showVerdict(set_, right); }

void MarkedBoxes::hideWrongMark() { level3::hideWrongMark(set_); }

void MarkedBoxes::again() {
    // The count stays as it was, though the marks shown change.
    hideWrongMark();
    showExactlyTheRightMarks();
}

void MarkedBoxes::solutionShown() {
    showExactlyTheRightMarks();
    for (const auto& name : question_.boxes) set_.get<stage::Node>(name).setMouseEnabled(false);
}

void MarkedBoxes::closePanel() {
    for (int k = 1; k <= boxCount(); ++k) mark(k).hide();
}

}  // namespace level3
