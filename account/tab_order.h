// Tab moves the keyboard focus among a panel's own input fields, so that a
// panel drawn over another never sends the focus to the fields beneath it.
#pragma once

#include "stage/clip.h"

namespace account {

/// Tab in one of the panel's input fields goes to the next of its visible
/// input fields by tab index, wrapping after the last.
void keepTabOrderWithin(stage::Clip& panel, const char* key);

/// True when `node` is `ancestor` or lies inside it.
bool isWithin(const stage::Node* node, const stage::Node& ancestor);

}  // namespace account
