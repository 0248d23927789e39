// A panel drawn over the screen keeps the keyboard while it is shown: Tab
// goes round its own controls, and Escape closes it as its close button
// does (with the button's sound and tweens).
#pragma once

#include <functional>

namespace stage {
class Clip;
class Node;
}  // namespace stage

namespace common {

/// Escape acts as a click on `closeButton`.
void keepKeysIn(stage::Clip& panel, stage::Node& closeButton);
/// Escape runs `close` (a panel without a close button).
void keepKeysIn(stage::Clip& panel, std::function<void()> close);

}  // namespace common
