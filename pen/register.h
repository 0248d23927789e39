// Attaches the pen behaviour to the layout's classes.
#pragma once

#include <memory>

#include "pen/pen_toggle.h"
#include "stage/library.h"

namespace pen {

/// The pen layer's behaviour; returns the toggle, which lives for the run.
std::shared_ptr<PenToggle> registerPen(stage::Library& library);

}  // namespace pen
