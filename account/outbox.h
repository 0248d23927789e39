// The rules of the outbox, apart from files, the network and the clock: the
// reports waiting to reach the platform, one queue per user and app, and
// what each answer of the platform does to them.
//
// - A queue sends one report at a time, its oldest, and the next only once
//   the one before is acknowledged; queues do not wait for each other.
// - A failed sending (no connection, no answer in time, an HTTP error, a
//   page instead of a form, an erro that is none of those below) leaves the
//   report first in its queue, which waits a backoff before it tries again,
//   or less when another request shows the platform within reach: that
//   wakes a waiting queue at most once per backoff step.
// - "No valid session" parks the queue until its pupil logs in again.
// - A refusal, or a report older than the platform keeps request ids, or
//   the oldest report of a full outbox, becomes a dead letter; the dead
//   letters are bounded too, and the oldest are dropped and counted.
//
// Answers are matched to reports by request id, so an answer to a report
// that has left its queue meanwhile changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "account/kept_report.h"

namespace account {

class Outbox {
public:
    struct Limits {
        std::size_t maxPending = 10000;
        std::size_t maxDead = 1000;
        /// Reports older than this are never sent: the platform may have
        /// forgotten their request ids and would count them again.
        std::int64_t retentionSeconds = std::int64_t{400} * 24 * 3600;
    };

    /// What the platform's answer to a report means for it.
    enum class Verdict {
        Acknowledged,  ///< erro 0, or a form without erro: it is counted; it leaves the outbox
        NoSession,     ///< erro 2: its token is no good; the queue waits for a login
        Refused,       ///< erro 3 or 4: the platform will never take it
        Retry,         ///< no reply, or another erro: send it again later
    };
    /// The verdict of a reply's variables; null stands for no reply at all
    /// (a transport error, a status other than 2xx, a body that is not a
    /// form, such as a captive portal's page).
    ///
    /// A form without `erro` (`ok=1`, an empty body) is an acknowledgement:
    /// a platform that speaks only the original protocol does not read its
    /// report's reply either and may answer anything. The price is that an
    /// empty 2xx from something that is not the platform counts as taken;
    /// retrying it instead would resend every report for ever to such a
    /// platform, counting it each time.
    static Verdict verdictOf(const platform::FormFields* reply);

    explicit Outbox(Limits limits) : limits_(limits) {}
    Outbox() : Outbox(Limits{}) {}

    // ---- Keeping -----------------------------------------------------------

    /// Puts a report at the end of its queue; past the bound the oldest
    /// report of all becomes a dead letter.
    void add(KeptReport report, std::int64_t now);
    /// Turns every report made more than the retention before `now` into a
    /// dead letter; how many.
    std::size_t expire(std::int64_t now);
    /// Puts reports back as they were kept (oldest first), e.g. read from a
    /// file; none is in flight or waiting.
    void restore(std::vector<KeptReport> reports, std::vector<DeadReport> dead, std::int64_t deadDropped);

    // ---- Sending -------------------------------------------------------------

    /// The reports to send now, one per queue that is neither sending, nor
    /// waiting out a backoff, nor parked; each counts as sent from now on.
    /// A first report past the retention becomes a dead letter instead, and
    /// the next one takes its place.
    std::vector<KeptReport> takeReady(std::int64_t now);
    /// Applies the platform's verdict on the report `rid`. True when the
    /// kept reports changed (and should be written through). A Retry makes
    /// the queue wait: failures() tells how many times in a row it failed.
    bool settle(const std::string& rid, Verdict verdict, const std::string& refusal, std::int64_t now);
    /// Why a waiting queue goes on before its next takeReady().
    enum class Wake {
        BackoffOver,    ///< its backoff has run out
        OtherAnswered,  ///< the platform answered another request
    };
    /// Ends a queue's wait: it sends again at the next takeReady().
    void wake(const std::string& queue, Wake why = Wake::BackoffOver);
    /// The queues that another answer of the platform may wake now: those
    /// waiting out a backoff that no other answer has cut short yet. So a
    /// queue is woken early at most once per backoff step, however often
    /// the platform answers.
    std::vector<std::string> wakeable() const;
    /// The platform no longer knows the pupil's login: their queues wait
    /// for the next login, as for "no valid session" (a report in flight
    /// parks when its answer comes).
    void park(const std::string& user);
    /// The pupil has logged in again with `token`: their parked queues take
    /// the new token and go on. True when a report changed.
    bool resume(const std::string& user, const std::string& token);

    // ---- State ---------------------------------------------------------------

    std::size_t pending() const;
    std::size_t dead() const { return dead_.size(); }
    std::int64_t deadDropped() const { return deadDropped_; }
    /// How many times in a row the queue's first report failed.
    int failures(const std::string& queue) const;
    /// True while a queue waits out a backoff after a failure.
    bool anyWaiting() const;
    /// True while a queue's last sending failed (it may be trying again):
    /// the platform has not been reached for it since.
    bool anyFailing() const;
    /// Every kept report, oldest first.
    std::vector<KeptReport> reports() const;
    /// Shows every kept report to `visit`, oldest first, without copying.
    void visitReports(const std::function<void(const KeptReport&)>& visit) const;
    const std::deque<DeadReport>& deadLetters() const { return dead_; }
    /// The kept reports of one pupil, oldest first.
    std::vector<KeptReport> reportsOf(const std::string& user) const;

private:
    enum class State { Idle, Sending, Waiting, Parked };
    struct Queue {
        std::deque<KeptReport> reports;
        std::deque<std::uint64_t> order;  ///< when each report was kept, across queues
        State state = State::Idle;
        int failures = 0;
        bool wokenThisStep = false;  ///< woken by another request since its last failure
    };

    /// The queue whose first report is `rid`.
    Queue* queueWithFirst(const std::string& rid);
    /// Moves a report of a queue to the dead letters, without its token.
    void bury(Queue& queue, std::size_t index, std::string reason, std::int64_t now);
    void boundDead();
    void dropEmptyQueues();

    Limits limits_;
    std::map<std::string, Queue> queues_;
    std::deque<DeadReport> dead_;
    std::int64_t deadDropped_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace account
