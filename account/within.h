// Whether a node lies inside another: a panel asks it of the focus.
#pragma once

#include "stage/node.h"

namespace account {

/// True when `node` is `ancestor` or lies inside it.
bool isWithin(const stage::Node* node, const stage::Node& ancestor);

}  // namespace account
