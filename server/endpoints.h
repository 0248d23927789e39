// The scripts of the platform that the app calls. Each takes the request's
// decoded form fields and gives the reply's variables; a request it cannot
// act on gets the refusal that the app understands (an empty `onome`, an
// `erro` other than 0, the registration's "no"), never an HTTP error.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/services.h"
#include "server/passwords.h"
#include "server/storage.h"

namespace server {

using FormFields = platform::FormFields;

struct ServiceContext {
    Storage& storage;
    const PasswordHasher& passwords;
    std::function<std::int64_t()> now;  ///< seconds since the epoch
};

/// The value of `name`, or nullptr when the request does not have it.
const std::string* field(const FormFields& fields, const char* name);

/// "newSamdVelkar.php": login with user name and password.
FormFields answerLogin(const ServiceContext& context, const FormFields& fields);

/// "gera_exames.php": re-login of a remembered user with their token.
FormFields answerRelogin(const ServiceContext& context, const FormFields& fields);

/// "appsinfophp.php": answer reports ("insere") and the fetch of the
/// counters ("devolveD").
FormFields answerProgress(const ServiceContext& context, const FormFields& fields);

/// "registerLog.php": the registration form's five requests.
FormFields answerRegistration(const ServiceContext& context, const FormFields& fields);

/// "menuprincipal.php": the HTML page shown in a browser.
const std::string& menuPage();

}  // namespace server
