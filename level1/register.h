// Attaches the level-1 sheet's behaviour to its class.
#pragma once

#include "common/services.h"
#include "common/shell_api.h"
#include "stage/library.h"

namespace level1 {

void registerLevel1(stage::Library& library, common::Services& services, common::ShellApi& shell);

}  // namespace level1
