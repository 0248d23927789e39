#include "account/register.h"

namespace account {

void registerAccount(stage::Library&, common::Services&, shell::Shell&) {}

}  // namespace account
