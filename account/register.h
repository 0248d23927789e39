// Attaches the account behaviour to the layout's classes.
#pragma once

#include "common/services.h"
#include "shell/shell.h"
#include "stage/library.h"

namespace account {

void registerAccount(stage::Library& library, common::Services& services, shell::Shell& shell);

}  // namespace account
