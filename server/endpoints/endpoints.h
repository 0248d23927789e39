// The scripts of the platform that the app calls. Each takes the request's
// decoded form fields and gives the reply's variables; a request it cannot
// act on gets the refusal that the app understands (an empty `onome`, an
// `erro` other than 0, the registration's "no"), never an HTTP error. The
// scripts that check or make a password hash answer later, from the hash
// pool; the others answer before they return.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "server/rules/hash_pool.h"
#include "server/rules/login_limiter.h"
#include "server/rules/passwords.h"
#include "server/storage/storage.h"
#include "wire/form_fields.h"
#include "wire/protocol.h"

namespace server {

using FormFields = wire::FormFields;

struct ServiceContext {
    Storage& storage;
    const PasswordHasher& passwords;
    HashPool& hashes;
    LoginLimiter& limiter;
    std::function<std::int64_t()> now;  ///< seconds since the epoch
};

/// What a script knows of a request.
struct ScriptCall {
    const FormFields& fields;
    const std::string& clientAddress;
};

/// Takes a script's reply once, from any thread: its variables, or a
/// failure of the service itself (storage, hashing), after which nothing of
/// the request took effect.
class Answer {
public:
    Answer(std::function<void(FormFields)> reply, std::function<void(std::string_view)> fail)
        : reply_(std::move(reply)), fail_(std::move(fail)) {}

    void operator()(FormFields variables) const { reply_(std::move(variables)); }
    void failed(std::string_view what) const { fail_(what); }

private:
    std::function<void(FormFields)> reply_;
    std::function<void(std::string_view)> fail_;
};

/// The value of `name`, or nullptr when the request does not have it.
const std::string* field(const FormFields& fields, const char* name);

/// Runs `work` on the hash pool and answers with what it returns, or with
/// the failure it raises. When the pool is too busy to take it, `busy` is
/// the answer, at once.
void answerFromHashPool(const ServiceContext& context, const Answer& answer, std::function<FormFields()> work,
                        FormFields busy);

/// wire::login: login with user name and password.
void answerLogin(const ServiceContext& context, const ScriptCall& call, const Answer& answer);

/// wire::relogin: re-login of a remembered user with their token.
FormFields answerRelogin(const ServiceContext& context, const FormFields& fields);

/// wire::progress: answer reports and the fetch of the counters.
FormFields answerProgress(const ServiceContext& context, const FormFields& fields);

/// wire::registration: the registration form's five requests.
void answerRegistration(const ServiceContext& context, const ScriptCall& call, const Answer& answer);

/// wire::menuPage: the HTML page shown in a browser.
const std::string& menuPage();

}  // namespace server
