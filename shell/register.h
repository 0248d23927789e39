// Attaches the shell's behaviours to the layout's classes.
#pragma once

#include <memory>

#include "common/services.h"
#include "shell/shell.h"
#include "stage/library.h"

namespace shell {

/// The shell (root class "multiplos") and its spinner. The returned shell
/// lives as long as the app.
std::shared_ptr<Shell> registerShell(stage::Library& library, common::Services& services);

}  // namespace shell
