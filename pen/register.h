// Attaches the pen behaviour to the layout's classes.
#pragma once

#include "common/services.h"
#include "shell/shell.h"
#include "stage/library.h"

namespace pen {

void registerPen(stage::Library& library, common::Services& services, shell::Shell& shell);

}  // namespace pen
