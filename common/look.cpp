/*
 * Appearance and pointer state are changed together here, and isSwitchedOn reads back what
 * switchOn set.
 */
#include "common/look.h"

#include <cstdio>

#include "stage/clip.h"

namespace common {

void colorClip(stage::Node& node, std::uint32_t rgb) {
    node.setTint({rgb & 0xFFFFFFu, 1});
    node.setAlpha(1);
}

std::string getColor(const stage::Node& node) {
    char out[16];
    std::snprintf(out, sizeof out, "%x", node.tint().color & 0xFFFFFFu);
    return out;
}

// The 0.5 threshold lies between the two opacities of switchOn, 0.3 and 1.
bool isSwitchedOn(const stage::Node& node) { return node.mouseEnabled() && node.alpha() > 0.5; }

void switchOn(stage::Node& node, bool on) {
    node.setAlpha(on ? 1 : 0.3);
    node.setMouseEnabled(on);
    auto* clip = dynamic_cast<stage::Clip*>(&node);
    if (!clip || node.kind() == stage::Kind::Button) return;  // a button's children never take the pointer
    // Switching on must not open children that the clip's class keeps closed to the pointer.
    bool byClass = !clip->classDef() || clip->classDef()->mouseChildren;
    clip->setMouseChildren(on && byClass);
}

}  // namespace common
