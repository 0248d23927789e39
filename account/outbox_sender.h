// Delivers the outbox: keeps every answer report in a document beside the
// login store before it is sent, sends each queue's oldest report in its
// turn, and acts on the platform's answers by the outbox's rules. Failed
// queues wait out their backoff on the stage's clock (virtual in the
// automation mode, the window's real time otherwise); a reply to any other
// request, a login and the next start of the app cut the wait short.
//
// A queue whose report was not acknowledged sends it again when its backoff
// runs out, or earlier once per backoff step when the platform answers
// another request, and never sooner than a second after its last sending:
// whatever a platform answers, the reports reach it at that pace at most.
//
// What the pupil sees of it is one sign: shown from a failed sending until
// the platform answers for that queue again, also while it tries again;
// while the device refuses to keep a report (a full disk), the sign says
// that instead, and the write is tried again every few seconds.
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>

#include "account/outbox.h"
#include "account/platform_client.h"
#include "account/session.h"
#include "account/write_retry.h"
#include "common/shell_api.h"
#include "platform/services.h"
#include "stage/pending_step.h"

namespace account {

class OutboxSender {
public:
    /// The outbox's document, beside the login store "fatorlab0001".
    static constexpr const char* documentName = "fatorlab0001-outbox";
    /// Seconds within which acknowledgements are written together.
    static constexpr double ackWriteDelay = 1;
    /// The shortest time between two sendings of one queue while its
    /// reports are not being acknowledged.
    static constexpr double leastResendSeconds = 1;

    using Schedule = account::Schedule;
    /// The stage's clock, in seconds.
    using Clock = std::function<double()>;
    /// Shows the sign by the score bar in the state given.
    using ShowSign = std::function<void(common::OfflineSign sign)>;

    OutboxSender(PlatformClient& client, platform::Documents& documents, const platform::Calendar& clock,
                 const Session& session, Outbox::Limits limits = {});
    /// Writes what is still to be written: the app is ending.
    ~OutboxSender();
    OutboxSender(const OutboxSender&) = delete;
    OutboxSender& operator=(const OutboxSender&) = delete;

    /// At start: reads what earlier runs kept (a document it cannot read
    /// is set aside and a fresh outbox begun) and sends at once.
    void start(Schedule schedule, Clock clock, ShowSign showSign);
    /// Keeps the report of `fields` (its user and token among them) and
    /// sends it in its turn.
    void keep(platform::FormFields fields);
    /// The pupil logged in (or in again) with `token`: their queues that
    /// waited for a login go on with it.
    void loggedIn(const std::string& user, const std::string& token);
    /// The platform no longer knows the pupil's login: their queues wait
    /// for the next login.
    void park(const std::string& user);
    /// While the pupil's login waits for the platform to be reached, the
    /// sign shows as for a failed report.
    void setLoginAwaitsPlatform(bool awaits);

    const Outbox& outbox() const { return outbox_; }
    /// The name a broken document was kept under at start ("" when none was).
    const std::string& setAsideAs() const { return setAsideAs_; }

private:
    void load();
    /// Sends what the outbox has ready.
    void pump();
    void send(const KeptReport& report);
    void settle(const std::string& rid, const std::string& queue, const platform::FormFields* reply);
    /// The platform answered another request: each waiting queue tries
    /// again, once per backoff step, and not within a second of its last try.
    void platformAnswered();
    /// Ends a queue's wait after `seconds` (at once for 0).
    void wakeAfter(const std::string& queue, double seconds, Outbox::Wake why);
    /// Writes the outbox through; a failed write is tried again with the
    /// next change and on a timer until it succeeds.
    void save();
    bool writeDocument();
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
    Clock stageNow_;
    ShowSign showSign_;
    /// Per queue: the wait that ends its backoff, when it ends, and when
    /// the queue last sent (by the stage's clock).
    std::map<std::string, stage::PendingStep> waits_;
    std::map<std::string, double> waitEnds_;
    std::map<std::string, double> lastSent_;
    stage::PendingStep pendingSave_;
    WriteRetry writes_;
    std::mt19937_64 jitter_{std::random_device{}()};
    bool started_ = false;
    bool writable_ = true;  ///< false while a document that could not be set aside is in the way
    bool loginAwaitsPlatform_ = false;
    common::OfflineSign sign_ = common::OfflineSign::Hidden;
    std::string setAsideAs_;
};

}  // namespace account
