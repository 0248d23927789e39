// Attaches the level-3 set's behaviour to its class.
#pragma once

#include "common/services.h"
#include "common/shell_api.h"
#include "stage/library.h"

namespace level3 {

void registerLevel3(stage::Library& library, common::Services& services, common::ShellApi& shell);

}  // namespace level3
