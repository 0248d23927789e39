// The variables of a successful login or re-login, and of a refused one.
#pragma once

#include <string>

#include "server/endpoints/endpoints.h"

namespace server {

/// onome, aescola, codEscola and cturma from the account, and the token.
FormFields accountReply(const PupilAccount& account, const std::string& token);

/// An empty `onome`: wrong user, wrong password, or no valid token.
FormFields refusedLogin();

}  // namespace server
