// An answer box as the keyboard meets it: the focus arriving on it selects
// it as a touch does (the keypad opens and types into it, and so does the
// physical keyboard), and Enter checks the answer as the check button
// would, while that button is on: Enter in the box while it has the focus,
// and Enter with nothing focused after the box was touched last, by the
// pointer or by the keys.
#pragma once

#include <functional>

namespace stage {
class Node;
}

namespace common {

/// `check` names the button Enter clicks (null: none now).
void answerBoxKeys(stage::Node& box, std::function<stage::Node*()> check);

}  // namespace common
