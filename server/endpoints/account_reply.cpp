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

}  // namespace server
