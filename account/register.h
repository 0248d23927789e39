// Attaches the account behaviour to the layout's classes and hands the
// shell its account part.
#pragma once

#include <memory>

#include "common/services.h"
#include "shell/shell.h"
#include "stage/library.h"

namespace account {

/// The account part lives for the run: keep what this returns.
std::shared_ptr<shell::AccountPart> registerAccount(stage::Library& library, common::Services& services,
                                                    shell::Shell& shell);

}  // namespace account
