// The variables of a successful login or re-login, and of a refused one.
#pragma once

#include <chrono>
#include <string>

#include "server/endpoints/endpoints.h"

namespace server {

/// onome, aescola, codEscola and cturma from the account, and the token.
FormFields accountReply(const PupilAccount& account, const std::string& token);

/// An empty `onome`: wrong user, wrong password, or no valid token.
FormFields refusedLogin();

/// A refused login that could not be checked in time: the refusal and how
/// many seconds to wait (`espera`), which a client that does not know it
/// ignores.
FormFields busyLogin(std::chrono::seconds retryAfter);

}  // namespace server
