// Attaches the lessons' behaviour to their class.
#pragma once

#include "common/services.h"
#include "common/shell_api.h"
#include "stage/library.h"

namespace lessons {

void registerLessons(stage::Library& library, common::Services& services, common::ShellApi& shell);

}  // namespace lessons
