// Showing and hiding the lesson's controls by name. A control that the
// page on show does not have is left out.
#pragma once

#include <string_view>

#include "stage/clip.h"

namespace lessons {

inline void setShown(const stage::Clip& owner, std::string_view name, bool shown) {
    if (stage::Node* control = owner.child(name)) control->setVisible(shown);
}

}  // namespace lessons
