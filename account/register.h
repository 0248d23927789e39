// Attaches the account behaviour to the layout's classes.
#pragma once

#include <memory>

#include "account/login.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "stage/library.h"

namespace account {

/// The account lives for the run: keep what this returns, and connect it to
/// the shell as its account and its session.
std::shared_ptr<Login> registerAccount(stage::Library& library, common::Services& services, common::ShellApi& shell);

}  // namespace account
