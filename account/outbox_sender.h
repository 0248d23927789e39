// Delivers the outbox: keeps every answer report in a document beside the
// login store before it is sent, sends each queue's oldest report in its
// turn, and acts on the platform's answers by the outbox's rules. Failed
// queues wait out their backoff on the stage's clock (virtual in the
// automation mode, the window's real time otherwise); a reply to any other
// request, a login and the next start of the app cut the wait short.
//
// What the pupil sees of it is one sign: shown from a failed sending until
// the platform answers for that queue again, also while it tries again.
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>

#include "account/outbox.h"
#include "account/platform_client.h"
#include "account/session.h"
#include "platform/services.h"
#include "stage/pending_step.h"

namespace account {

class OutboxSender {
public:
    /// The outbox's document, beside the login store "fatorlab0001".
    static constexpr const char* documentName = "fatorlab0001-outbox";
    /// Seconds within which acknowledgements are written together.
    static constexpr double ackWriteDelay = 1;

    /// Starts a one-shot wait on the stage's clock.
    using Schedule = std::function<stage::PendingStep(double seconds, std::function<void()> done)>;
    /// Shows (true) or hides the sign that reports are waiting for the network.
    using ShowSign = std::function<void(bool waiting)>;

    OutboxSender(PlatformClient& client, platform::Documents& documents, const platform::Calendar& clock,
                 const Session& session, Outbox::Limits limits = {});
    /// Writes what is still to be written: the app is ending.
    ~OutboxSender();
    OutboxSender(const OutboxSender&) = delete;
    OutboxSender& operator=(const OutboxSender&) = delete;

    /// At start: reads what earlier runs kept (a document it cannot read
    /// is set aside and a fresh outbox begun) and sends at once.
    void start(Schedule schedule, ShowSign showSign);
    /// Keeps the report of `fields` (its user and token among them) and
    /// sends it in its turn.
    void keep(platform::FormFields fields);
    /// The pupil logged in (or in again) with `token`: their queues that
    /// waited for a login go on with it.
    void loggedIn(const std::string& user, const std::string& token);

    const Outbox& outbox() const { return outbox_; }
    /// The name a broken document was kept under at start ("" when none was).
    const std::string& setAsideAs() const { return setAsideAs_; }

private:
    void load();
    /// Sends what the outbox has ready.
    void pump();
    void send(const KeptReport& report);
    void settle(const std::string& rid, const std::string& queue, const platform::FormFields* reply);
    /// The platform answered something: every waiting queue tries again now.
    void platformAnswered();
    /// Writes the outbox through; a failed write is tried again at the next change.
    void save();
    /// Writes it a little later, once for all the acknowledgements that come
    /// meanwhile: a queue that drains after a long time offline would
    /// otherwise write the whole outbox once per report.
    void saveSoon();
    void updateSign();
    std::int64_t now() const { return clock_.secondsNow(); }

    PlatformClient& client_;
    platform::Documents& documents_;
    const platform::Calendar& clock_;
    const Session& session_;
    Outbox outbox_;
    Schedule schedule_;
    ShowSign showSign_;
    std::map<std::string, stage::PendingStep> waits_;
    stage::PendingStep pendingSave_;
    std::mt19937_64 jitter_{std::random_device{}()};
    bool started_ = false;
    bool writable_ = true;  ///< false while a document that could not be set aside is in the way
    bool signShown_ = false;
    std::string setAsideAs_;
};

}  // namespace account
