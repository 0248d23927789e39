// Re-login of a remembered user: the token from their login stands in for
// the password. The same token comes back, so the app's store is unchanged.
#include "server/endpoints/account_reply.h"
#include "wire/field_rules.h"
#include "server/rules/user_names.h"

namespace server {

FormFields answerRelogin(const ServiceContext& context, const FormFields& fields) {
    const std::string* action = field(fields, wire::action);
    const std::string* userName = field(fields, wire::relogin::userName);
    const std::string* token = field(fields, wire::relogin::token);
    if (!action || *action != wire::relogin::withToken || !userName || !token) return refusedLogin();
    auto name = givenUserName(*userName);
    if (!name || !wire::rules::isToken(*token)) return refusedLogin();

    auto account = context.storage.findSession(*name, hashToken(*token), context.now());
    if (!account) return refusedLogin();
    return accountReply(*account, *token);
}

}  // namespace server
