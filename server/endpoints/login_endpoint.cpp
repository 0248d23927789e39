// Login with user name and password: a new session token for every success.
// Failures count against the name and the client's address. While the name
// is delayed, every attempt is answered as a wrong password unchecked, a
// right one too, so that the delay cannot be used to test passwords; while
// the address is, each attempt waits a moment before it is checked, and a
// right password gets in. A name without an account is checked against a
// hash all the same, so that the answer takes as long as for a name with
// one.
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
    if (context.limiter.hold(attempt.nameKey, attempt.address, context.now()).refused) return refusedLogin();
    auto account = context.storage.findPupil(attempt.userName);
    const std::string& hash = account ? account->passwordHash : context.passwords.unknownUserHash();
    if (!context.passwords.verify(hash, attempt.password) || !account) {
        context.limiter.failed(attempt.nameKey, attempt.address, context.now());
        return refusedLogin();
    }
    context.limiter.succeeded(attempt.nameKey, context.now());
    renewOutdatedHash(context, PasswordOwner::Pupil, account->id, account->passwordHash, attempt.password);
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
    auto name = userName ? givenUserName(*userName) : std::nullopt;
    if (!action || *action != wire::login::checkPassword || !name || !password ||
        !wire::rules::isLoginPassword(*password)) {
        return answer(refusedLogin());
    }

    Attempt attempt{*name, foldedUserName(*name), call.clientAddress, *password};
    LoginHold hold = context.limiter.hold(attempt.nameKey, attempt.address, context.now());
    if (hold.refused) return answer(refusedLogin());
    // A login the pool is too busy for is refused for now, with the seconds
    // to wait: the attempt is neither right nor wrong, and does not count
    // as a wrong password.
    afterHold(context, hold, [context, answer, attempt = std::move(attempt)] {
        answerFromHashPool(
            context, attempt.address, answer, [context, attempt] { return check(context, attempt); }, &busyLogin);
    });
}

}  // namespace server
