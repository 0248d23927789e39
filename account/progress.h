// The pupil's progress with the platform, apart from any screen: makes the
// report of each answer and keeps it in the outbox until the platform takes
// it, fetches the counters and flags the platform keeps, and adds to them
// what is still on its way. What it learns goes to the shell's score
// through its port; it never reads the score back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/outbox_sender.h"
#include "account/platform_client.h"
#include "account/session.h"
#include "common/score_port.h"
#include "platform/services.h"

namespace account {

class Progress {
public:
    Progress(PlatformClient& client, platform::Documents& documents, const platform::Calendar& calendar,
             const Session& session, common::ScorePort& score);

    /// Sends what earlier runs kept, and waits on the stage's clock from now on.
    void start(Schedule schedule, OutboxSender::Clock clock, OutboxSender::ShowSign showSign) {
        outbox_.start(std::move(schedule), std::move(clock), std::move(showSign));
    }

    /// One answer's report (`saveDados`): kept and sent while a pupil is
    /// logged in, nothing otherwise. `flags` is the flags' text form with
    /// the answer's own flag set already.
    void report(int first, int right, int count, const std::string& flags);
    /// Fetches the logged-in pupil's counters and flags (`devolveDados`);
    /// `onTransportError` runs if the request fails.
    void fetch(std::function<void()> onTransportError);
    /// The pupil logged in (or in again) with `token`.
    void loggedIn(const std::string& user, const std::string& token) { outbox_.loggedIn(user, token); }
    /// The platform no longer knows the pupil's login: their reports wait
    /// for the next login.
    void loginRefused(const std::string& user) { outbox_.park(user); }
    /// The pupil's login waits for the platform (shown by the offline sign).
    void setLoginAwaitsPlatform(bool awaits) { outbox_.setLoginAwaitsPlatform(awaits); }
    /// A logout: the counters and the flags go, so that one pupil's flags
    /// never reach another's reports.
    void loggedOut();
    /// No pupil's counters: score and total 0 (the flags stay).
    void clearCounters() { score_.setCounters(0, 0); }

    const OutboxSender& outbox() const { return outbox_; }

private:
    void fetchReply(const std::string& user, const platform::FormFields& reply);
    /// The pupil's reports still in the outbox, added to the counters of a
    /// fetch; their flags with them.
    struct Pending {
        int right = 0;
        int total = 0;
        std::vector<int> flags;
    };
    Pending pendingOf(const std::string& user) const;

    PlatformClient& client_;
    const Session& session_;
    common::ScorePort& score_;
    OutboxSender outbox_;
    /// The flags of the reports kept when the last fetch was sent or made
    /// since, and for whom: a report acknowledged before the fetch's reply,
    /// which the platform computed without it, must not be taken back by
    /// the reply. (Its counters may or may not be in the reply: the bar
    /// shows the platform's.)
    std::optional<std::vector<int>> flagsDuringFetch_;
    std::string fetchUser_;
};

}  // namespace account
