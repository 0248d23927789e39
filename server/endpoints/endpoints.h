// The scripts of the platform that the app calls. Each takes the request's
// decoded form fields and gives the reply's variables; a request it cannot
// act on gets the refusal that the app understands (an empty `onome`, an
// `erro` other than 0, the registration's "no"), never an HTTP error. The
// scripts that check or make a password hash answer later, from the hash
// pool; the others answer before they return.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "server/rules/delayed_calls.h"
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
    /// Where the logins the limiter slows wait before they join the hash pool.
    DelayedCalls& delayed;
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

/// What a request the hash pool is too busy for answers, given how long to
/// wait before trying again.
using BusyReply = std::function<FormFields(std::chrono::seconds retryAfter)>;

/// How long a refusal for lack of hashing time waits before it is sent, so
/// that a client that ignores `espera` and asks again at once cannot turn
/// the refusals into a flood of its own on the request threads.
inline constexpr std::chrono::seconds busyReplyPause{1};

/// Runs `work` on the hash pool, in the turn of the client at `address`,
/// and answers with what it returns, or with the failure it raises. When
/// the pool is too busy to take it, `busy` gives the answer, after
/// busyReplyPause.
void answerFromHashPool(const ServiceContext& context, const std::string& address, const Answer& answer,
                        std::function<FormFields()> work, BusyReply busy);

/// Runs `check` now, or after the wait of `hold` when the limiter slows the
/// attempt's address (on the delayed calls' thread then).
void afterHold(const ServiceContext& context, const LoginHold& hold, std::function<void()> check);

/// After a successful login on a hash worker: a stored hash made under
/// other limits than today's is replaced by one of `password` at today's
/// limits. Returns the hash stored now. Best effort: should the storage
/// fail, the login stands and the next one tries again.
std::string renewOutdatedHash(const ServiceContext& context, PasswordOwner owner, std::int64_t id,
                              const std::string& storedHash, std::string_view password);

/// A wait as a client is told it: whole seconds, rounded up, from 1 to 60.
std::chrono::seconds wholeSecondsToWait(HashPool::Clock::duration wait);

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
