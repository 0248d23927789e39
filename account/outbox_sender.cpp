/*
 * Moves reports from the outbox to the platform and writes the outcome back to disk. A new report
 * is saved, then pump() posts whatever is ready; the reply or error comes back to settle(), which
 * applies the verdict, writes the change, sets a wait after a failure and pumps again, so a queue
 * drains one report per acknowledgement. waits_, waitEnds_ and lastSent_ are keyed by queue and
 * decide when a failed queue may go on. Nothing is sent before start().
 */
#include "account/outbox_sender.h"

#include <algorithm>

#include "account/backoff.h"
#include "account/outbox_file.h"
#include "account/reply_values.h"
#include "wire/protocol.h"

namespace account {

OutboxSender::OutboxSender(PlatformClient& client, platform::Documents& documents, const platform::Calendar& clock,
                           const Session& session, Outbox::Limits limits)
    : client_(client), documents_(documents), clock_(clock), session_(session), outbox_(limits) {
    client_.onAnswered([this] { platformAnswered(); });
    writes_.onChange([this](bool) { updateSign(); });
}

OutboxSender::~OutboxSender() {
    // Acknowledgements may still sit behind the delayed save, or the last write may have failed.
    // writeDocument() is called directly, as no retry timer can run any more.
    if (pendingSave_.pending() || writes_.failing()) writeDocument();
}

void OutboxSender::start(Schedule schedule, Clock clock, ShowSign showSign) {
    schedule_ = std::move(schedule);
    stageNow_ = std::move(clock);
    showSign_ = std::move(showSign);
    writes_.setSchedule(schedule_);
    load();
    started_ = true;
    pump();
}

void OutboxSender::load() {
    platform::DocumentText document = documents_.read(documentName);
    if (document.found == platform::DocumentText::Found::Nothing) return;
    DecodedOutbox decoded;
    if (document.found == platform::DocumentText::Found::Text) decoded = decodeOutbox(document.text);
    else decoded.whole = false;
    if (!decoded.whole) {
        // Kept as it was for a developer to look at; what could be read of
        // it goes on in a fresh outbox.
        setAsideAs_ = documents_.setAside(documentName);
        // An empty name means the original is still in place; writeDocument() then holds back so
        // as not to overwrite it.
        writable_ = !setAsideAs_.empty();
    }
    outbox_.restore(std::move(decoded.reports), std::move(decoded.dead), decoded.deadDropped);
    // expire() stands first because `||` would skip it after a broken document. A document that is
    // not whole calls for a fresh one even if nothing expired.
    bool changed = outbox_.expire(now()) > 0 || !decoded.whole;
    if (changed) save();
}

void OutboxSender::keep(platform::FormFields fields) {
    // The id is drawn once and kept with the report, so a resend carries the same one and the
    // platform can tell it from a new answer.
    KeptReport report{newRequestId(), now(), std::move(fields)};
    outbox_.add(std::move(report), now());
    save();
    pump();
}

void OutboxSender::loggedIn(const std::string& user, const std::string& token) {
    if (outbox_.resume(user, token)) save();
    pump();
}

void OutboxSender::park(const std::string& user) {
    outbox_.park(user);
    updateSign();
}

void OutboxSender::setLoginAwaitsPlatform(bool awaits) {
    loginAwaitsPlatform_ = awaits;
    updateSign();
}

void OutboxSender::pump() {
    if (!started_) return;
    std::size_t deadBefore = outbox_.dead();
    auto ready = outbox_.takeReady(now());
    if (outbox_.dead() != deadBefore) save();  // reports past the retention were set aside
    for (const KeptReport& report : ready) send(report);
    updateSign();
}

void OutboxSender::send(const KeptReport& report) {
    platform::FormFields fields = report.fields;
    fields[wire::progress::requestId] = report.rid;
    std::string rid = report.rid, queue = report.queue();
    auto failed = [this, rid, queue] { settle(rid, queue, nullptr); };
    if (stageNow_) lastSent_[queue] = stageNow_();
    // Its reply tells of the platform through its verdict alone.
    client_.post(
        wire::progress::script, fields,
        [this, rid, queue](const platform::FormFields& reply) { settle(rid, queue, &reply); }, failed, failed,
        PlatformClient::Reach::Silent);
}

void OutboxSender::settle(const std::string& rid, const std::string& queue, const platform::FormFields* reply) {
    Outbox::Verdict verdict = Outbox::verdictOf(reply);
    std::string refusal = reply ? std::string(wire::progress::error) + "=" + textOf(*reply, wire::progress::error) : "";
    // The pupil may be logged in now with another token than the report's:
    // that is the login the parked queue would wait for.
    bool loggedInSince = false;
    // Say a report left with token A and the pupil has since logged in with token B: the answer is
    // about A, so the queue can go on with B. If the tokens are equal, the current login itself
    // was turned down, and resuming would only send the same token again.
    if (verdict == Outbox::Verdict::NoSession && !session_.token.empty()) {
        for (const KeptReport& report : outbox_.reportsOf(session_.globalCodUser))
            if (report.rid == rid) loggedInSince = textOf(report.fields, wire::progress::token) != session_.token;
    }
    bool changed = outbox_.settle(rid, verdict, refusal, now());
    // resume() acts on parked queues, so settle() must park this one first. The call stands before
    // `||` so that it runs even when `changed` is already true.
    if (loggedInSince) changed = outbox_.resume(session_.globalCodUser, session_.token) || changed;
    // An acknowledgement alone can wait to be written: if it never is, the
    // report goes again at the next start and the platform knows its id.
    if (changed && verdict == Outbox::Verdict::Acknowledged && !loggedInSince) saveSoon();
    else if (changed) save();
    if (verdict == Outbox::Verdict::Retry) {
        double seconds = backoffSeconds(outbox_.failures(queue), std::uniform_real_distribution<double>(0, 1)(jitter_));
        wakeAfter(queue, seconds, Outbox::Wake::BackoffOver);
    }
    if (verdict == Outbox::Verdict::Acknowledged) platformAnswered();
    pump();
}

void OutboxSender::platformAnswered() {
    double now = stageNow_ ? stageNow_() : 0;
    for (const std::string& queue : outbox_.wakeable()) {
        auto sent = lastSent_.find(queue);
        // The earliest resend is now, or one second after the last sending if that is later. Sent
        // at 10.0 and answered at 10.3, `early` is 0.7: a backoff ending at 12.0 is cut to 11.0,
        // while one ending at 10.8 stays. A further answer at 10.5 comes to 11.0 again, so
        // repeated answers do not push the wake back.
        double early = sent == lastSent_.end() ? 0 : std::max(0.0, sent->second + leastResendSeconds - now);
        auto ends = waitEnds_.find(queue);
        if (ends != waitEnds_.end() && ends->second <= now + early) continue;  // its backoff ends first
        wakeAfter(queue, early, Outbox::Wake::OtherAnswered);
    }
    pump();
}

void OutboxSender::wakeAfter(const std::string& queue, double seconds, Outbox::Wake why) {
    if (seconds <= 0 || !schedule_) {
        waits_.erase(queue);  // cancels the backoff's wait
        waitEnds_.erase(queue);
        outbox_.wake(queue, why);
        return;
    }
    waitEnds_[queue] = (stageNow_ ? stageNow_() : 0) + seconds;
    waits_[queue] = schedule_(seconds, [this, queue, why] {
        waitEnds_.erase(queue);
        outbox_.wake(queue, why);
        pump();
    });
}

void OutboxSender::save() {
    pendingSave_.cancel();
    writes_.attempt([this] { return writeDocument(); });
}

bool OutboxSender::writeDocument() {
    if (!writable_) {
        // The broken document that was in the way may go aside now.
        setAsideAs_ = documents_.setAside(documentName);
        writable_ = !setAsideAs_.empty();
        if (!writable_) return false;
    }
    return documents_.write(documentName, encodeOutbox(outbox_));
}

void OutboxSender::saveSoon() {
    // A running timer is not moved: acknowledgements at 0 and 0.9 seconds are both written at 1,
    // and a steady stream of them cannot put the write off.
    if (pendingSave_.pending()) return;
    if (!schedule_) return save();
    pendingSave_ = schedule_(ackWriteDelay, [this] { save(); });
}

void OutboxSender::updateSign() {
    using common::OfflineSign;
    // A failed write outranks a failed sending, but counts only while reports are still pending.
    OfflineSign sign = writes_.failing() && outbox_.pending() > 0 ? OfflineSign::NotSaved
                       : outbox_.anyFailing() || loginAwaitsPlatform_ ? OfflineSign::Waiting
                                                                  : OfflineSign::Hidden;
    if (sign == sign_ || !showSign_) return;
    sign_ = sign;
    showSign_(sign);
}

}  // namespace account
