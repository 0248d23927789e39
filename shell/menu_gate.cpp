/*
 * Switches pointer input on and off for the menu's parts, at once or after a wait on the stage.
 * Each part has one slot for a pending opening, at its index in parts. Closing cancels the slots
 * as well, so that an opening scheduled earlier cannot undo it.
 */
#include "shell/menu_gate.h"

#include <cstring>
#include <stdexcept>

#include "stage/stage.h"

namespace shell {

namespace {

std::size_t indexOf(const char* part) {
    for (std::size_t i = 0; i < MenuGate::parts.size(); ++i)
        if (std::strcmp(MenuGate::parts[i], part) == 0) return i;
    throw std::invalid_argument(std::string("not a part of the menu: ") + part);
}

}  // namespace

MenuGate::MenuGate(stage::Clip& root) : root_(root) {}

void MenuGate::setTakesPointer(const char* part, bool takes) {
    auto& node = root_.get<stage::Node>(part);
    node.setMouseEnabled(takes);
    // A clip's children take the pointer on their own: the bar's buttons
    // are shut with it.
    if (auto* clip = dynamic_cast<stage::Clip*>(&node); clip && node.kind() == stage::Kind::Clip)
        clip->setMouseChildren(takes);
}

void MenuGate::close() {
    open_ = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        openings_[i].cancel();
        setTakesPointer(parts[i], false);
    }
}

void MenuGate::openAfter(const char* part, double delay) {
    // The gate counts as open from here, even while the part still waits out its delay.
    open_ = true;
    std::size_t i = indexOf(part);
    if (delay <= 0) {
        openings_[i].cancel();
        setTakesPointer(part, true);
        return;
    }
    // The step keeps the pointer, not the text, so part must outlive the wait, as a string literal
    // does.
    openings_[i] = root_.stage()->wait(delay, [this, part] { setTakesPointer(part, true); }, root_.visit());
}

}  // namespace shell
