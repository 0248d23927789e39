// The login state of the run, owned by the account: who is logged in and the
// details of the last login or re-login reply, with the session token that
// the reports and fetches carry. The others see it as a common::Session.
#pragma once

#include <string>

#include "common/session.h"

namespace account {

struct Session final : common::Session {
    std::string globalCodUser;  ///< "" while nobody is logged in
    std::string globalCodEscola;
    std::string globalCodTurma;
    std::string globalName;
    std::string nomeDaEscola;
    std::string token;

    bool loggedIn() const override { return !globalCodUser.empty(); }
    const std::string& userCode() const override { return globalCodUser; }
    /// Logged out: every detail and the token gone.
    void clear() { *this = Session(); }
};

}  // namespace account
