/*
 * Builds the login replies as form variables; success and refusal share the full name field, which
 * is empty when refused.
 */
#include "server/endpoints/account_reply.h"

namespace server {

FormFields accountReply(const PupilAccount& account, const std::string& token) {
    return {{wire::loginReply::fullName, account.fullName},
            {wire::loginReply::schoolName, account.schoolName},
            {wire::loginReply::schoolCode, account.schoolCode},
            {wire::loginReply::classLabel, account.classLabel},
            {wire::loginReply::token, token}};
}

FormFields refusedLogin() { return {{wire::loginReply::fullName, ""}}; }

// The wait goes out as a plain count of seconds, "5" for five, beside the same empty name as an
// ordinary refusal.
FormFields busyLogin(std::chrono::seconds retryAfter) {
    return {{wire::loginReply::fullName, ""}, {wire::loginReply::wait, std::to_string(retryAfter.count())}};
}

}  // namespace server
