// Tab moves the keyboard focus among a panel's own input fields, so that a
// panel drawn over another never sends the focus to the fields beneath it.
#pragma once

#include "stage/clip.h"

namespace account {

/// Tab on one of the panel's focus stops (its input fields, its buttons with
/// a tab index) goes to the next visible one by tab index, wrapping after
/// the last.
void keepTabOrderWithin(stage::Clip& panel, const char* key);

/// True when `node` is `ancestor` or lies inside it.
bool isWithin(const stage::Node* node, const stage::Node& ancestor);

}  // namespace account
