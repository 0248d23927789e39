#include "account/relogin.h"

#include "account/backoff.h"
#include "account/reply_values.h"
#include "wire/protocol.h"

namespace account {

void Relogin::start(const std::string& user, const std::string& token, Handlers handlers) {
    cancel();
    user_ = user;
    token_ = token;
    handlers_ = std::move(handlers);
    send();
}

void Relogin::cancel() {
    attempt_ = 0;
    failures_ = 0;
    retry_.cancel();
}

void Relogin::send() {
    unsigned attempt = attempt_ = ++lastAttempt_;
    platform::FormFields fields = {{wire::relogin::userName, user_},
                                   {wire::action, wire::relogin::withToken},
                                   {wire::relogin::token, token_}};
    auto onFailure = [this, attempt] { failed(attempt); };
    client_.post(
        wire::relogin::script, fields,
        [this, attempt, onFailure](const platform::FormFields& reply) {
            if (attempt != attempt_) return;  // dropped, or an older try
            const std::string* fullName = variable(reply, wire::loginReply::fullName);
            // A form without a name is not the platform's answer to a
            // re-login: it is tried again, never taken for a refusal.
            if (!fullName) return onFailure();
            attempt_ = 0;
            failures_ = 0;
            auto handlers = handlers_;
            if (fullName->empty()) {
                if (handlers.refused) handlers.refused();
            } else if (handlers.welcomed) {
                handlers.welcomed(reply);
            }
        },
        onFailure, onFailure);
}

void Relogin::failed(unsigned attempt) {
    if (attempt != attempt_) return;
    ++failures_;
    auto unreached = handlers_.unreached;
    if (schedule_) {
        double seconds = backoffSeconds(failures_, std::uniform_real_distribution<double>(0, 1)(jitter_));
        retry_ = schedule_(seconds, [this] { send(); });
    } else {
        attempt_ = 0;
    }
    if (unreached) unreached();
}

}  // namespace account
