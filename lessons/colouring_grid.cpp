/*
 * Wires the numbered cells of a grid from a script on its first frame and flips the tint of the
 * cell that is pressed.
 */
#include "lessons/colouring_grid.h"

#include <string>

#include "common/look.h"

namespace lessons {

namespace {

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t white = 0xFFFFFF;

std::string cellName(int cell) { return "boxPC" + std::to_string(cell); }

}  // namespace

ColouringGrid::ColouringGrid(stage::Clip& grid) : grid_(grid) {
    grid_.setFrameScript(1, [this] { setUp(); });
}

void ColouringGrid::setUp() {
    for (int cell = 1; cell <= cellCount; ++cell) {
        auto& box = grid_.get<stage::Node>(cellName(cell));
        box.setHandCursor(true);
        box.on(stage::EventType::Press, [this, cell](stage::Event&) { buttonAction(cell); }, "buttonAction");
    }
}

void ColouringGrid::buttonAction(int cell) {
    stage::Node* box = grid_.child(cellName(cell));
    if (!box) return;
    // The tint is compared as text: a cell of any colour but red turns red, and the press after
    // that turns it white.
    common::colorClip(*box, common::getColor(*box) != "ff0000" ? red : white);
}

}  // namespace lessons
