// The scripts of the platform that the app calls. Each takes the request's
// decoded form fields and gives the reply's variables; a request it cannot
// act on gets the refusal that the app understands (an empty `onome`, an
// `erro` other than 0, the registration's "no"), never an HTTP error.
#pragma once

#include <cstdint>
#include <functional>

#include "server/passwords.h"
#include "server/storage.h"
#include "wire/form_fields.h"
#include "wire/protocol.h"

namespace server {

using FormFields = wire::FormFields;

struct ServiceContext {
    Storage& storage;
    const PasswordHasher& passwords;
    std::function<std::int64_t()> now;  ///< seconds since the epoch
};

/// The value of `name`, or nullptr when the request does not have it.
const std::string* field(const FormFields& fields, const char* name);

/// wire::login: login with user name and password.
FormFields answerLogin(const ServiceContext& context, const FormFields& fields);

/// wire::relogin: re-login of a remembered user with their token.
FormFields answerRelogin(const ServiceContext& context, const FormFields& fields);

/// wire::progress: answer reports and the fetch of the counters.
FormFields answerProgress(const ServiceContext& context, const FormFields& fields);

/// wire::registration: the registration form's five requests.
FormFields answerRegistration(const ServiceContext& context, const FormFields& fields);

/// wire::menuPage: the HTML page shown in a browser.
const std::string& menuPage();

}  // namespace server
