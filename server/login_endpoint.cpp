// Login with user name and password: a new session token for every success.
#include "server/account_reply.h"
#include "server/field_rules.h"

namespace server {

FormFields answerLogin(const ServiceContext& context, const FormFields& fields) {
    const std::string* action = field(fields, wire::action);
    const std::string* userName = field(fields, wire::login::userName);
    const std::string* password = field(fields, wire::login::password);
    if (!action || *action != wire::login::checkPassword || !userName || !password) return refusedLogin();
    // These checks on form come before the storage lookup and the costly password hash, so
    // malformed input reaches neither.
    if (!rules::isUserName(*userName) || !rules::isLoginPassword(*password)) return refusedLogin();

    auto account = context.storage.findPupil(*userName);
    if (!account || !context.passwords.verify(account->passwordHash, *password)) return refusedLogin();

    std::string token = newToken();
    std::int64_t now = context.now();
    // The session is stored under the token's hash, and the token itself is passed only to the
    // reply. Its expiry is counted from the same now as its start.
    context.storage.addSession(account->id, hashToken(token), now, now + tokenLifetimeSeconds);
    return accountReply(*account, token);
}

}  // namespace server
