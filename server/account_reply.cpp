/*
 * Builds the form fields that answer a login: the pupil's details with a token, or just an empty
 * `onome` on refusal.
 */
#include "server/account_reply.h"

namespace server {

FormFields accountReply(const PupilAccount& account, const std::string& token) {
    return {{"onome", account.fullName},
            {"aescola", account.schoolName},
            {"codEscola", account.schoolCode},
            {"cturma", account.classLabel},
            {"token", token}};
}

FormFields refusedLogin() { return {{"onome", ""}}; }

}  // namespace server
