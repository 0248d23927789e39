// Login with user name and password: a new session token for every success.
// Failures count against the name and the client's address; while either
// is delayed, every attempt is answered as a wrong password unchecked, a
// right one too, so that the delay cannot be used to test passwords. A
// name without an account is checked against a hash all the same, so that
// the answer takes as long as for a name with one.
#include "server/endpoints/account_reply.h"
#include "wire/field_rules.h"
#include "server/rules/tokens.h"
#include "server/rules/user_names.h"

namespace server {

namespace {

struct Attempt {
    std::string userName;
    std::string nameKey;  ///< the name as the limiter counts it: folded
    std::string address;
    std::string password;
};

/// On a hash worker: the account is looked up here too, so that a flood of
/// logins costs the request threads no reads of the database.
FormFields check(const ServiceContext& context, const Attempt& attempt) {
    // Earlier checks of the same name may have started a delay since the
    // attempt was queued.
    if (context.limiter.delayed(attempt.nameKey, attempt.address, context.now())) return refusedLogin();
    auto account = context.storage.findPupil(attempt.userName);
    const std::string& hash = account ? account->passwordHash : context.passwords.unknownUserHash();
    if (!context.passwords.verify(hash, attempt.password) || !account) {
        context.limiter.failed(attempt.nameKey, attempt.address, context.now());
        return refusedLogin();
    }
    context.limiter.succeeded(attempt.nameKey, context.now());
    std::string token = newToken();
    std::int64_t now = context.now();
    context.storage.addSession(account->id, hashToken(token), now, now + tokenLifetimeSeconds);
    return accountReply(*account, token);
}

}  // namespace

void answerLogin(const ServiceContext& context, const ScriptCall& call, const Answer& answer) {
    const std::string* action = field(call.fields, wire::action);
    const std::string* userName = field(call.fields, wire::login::userName);
    const std::string* password = field(call.fields, wire::login::password);
    if (!action || *action != wire::login::checkPassword || !userName || !password ||
        !wire::rules::isUserName(*userName) || !wire::rules::isLoginPassword(*password)) {
        return answer(refusedLogin());
    }

    Attempt attempt{*userName, foldedUserName(*userName), call.clientAddress, *password};
    if (context.limiter.delayed(attempt.nameKey, attempt.address, context.now())) return answer(refusedLogin());
    // A login the pool is too busy for is refused for now: the app shows
    // its ordinary failure, and the attempt does not count as a wrong
    // password.
    answerFromHashPool(
        context, answer, [context, attempt = std::move(attempt)] { return check(context, attempt); },
        refusedLogin());
}

}  // namespace server
