// The re-login of a remembered pupil at start: sent at once and, while the
// platform cannot be reached (no connection, no answer in time, a page in
// place of a form), sent again after the outbox's backoff until the
// platform answers. School computers often start before their network.
#pragma once

#include <functional>
#include <random>
#include <string>

#include "account/platform_client.h"
#include "account/write_retry.h"
#include "stage/pending_step.h"

namespace account {

class Relogin {
public:
    struct Handlers {
        /// The platform knows the pupil: the reply's variables.
        std::function<void(const platform::FormFields& reply)> welcomed;
        /// The platform answered that it knows no such pupil or token.
        std::function<void()> refused;
        /// This try did not reach the platform; another follows.
        std::function<void()> unreached;
    };

    explicit Relogin(PlatformClient& client) : client_(client) {}

    /// Without a schedule a failed try is not repeated.
    void setSchedule(Schedule schedule) { schedule_ = std::move(schedule); }
    /// Starts the re-login of `user` with `token`; one under way is dropped.
    void start(const std::string& user, const std::string& token, Handlers handlers);
    /// Drops the re-login under way (a logout, another login): no handler
    /// runs for it any more.
    void cancel();
    /// True from start() until the platform has answered.
    bool underWay() const { return attempt_ != 0; }
    /// How many tries in a row have not reached the platform.
    int failures() const { return failures_; }

private:
    void send();
    void failed(unsigned attempt);

    PlatformClient& client_;
    Schedule schedule_;
    Handlers handlers_;
    std::string user_, token_;
    unsigned attempt_ = 0;  ///< the try whose reply counts; 0 when none
    unsigned lastAttempt_ = 0;
    int failures_ = 0;
    stage::PendingStep retry_;
    std::mt19937_64 jitter_{std::random_device{}()};
};

}  // namespace account
