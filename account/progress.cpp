#include "account/progress.h"

#include "account/reply_values.h"
#include "wire/protocol.h"
#include "wire/question_flags.h"

namespace account {

namespace {

/// Marks in `into` every question flagged in `from`.
void markFrom(std::vector<int>& into, const std::vector<int>& from) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i)
        if (from[i] != 0) into[i] = 1;
}

}  // namespace

Progress::Progress(PlatformClient& client, platform::Documents& documents, const platform::Calendar& calendar,
                   const Session& session, common::ScorePort& score)
    : client_(client), session_(session), score_(score), outbox_(client, documents, calendar, session) {}

void Progress::report(int first, int right, int count, const std::string& flags) {
    const std::string& user = session_.globalCodUser;
    if (user.empty()) return;
    platform::FormFields fields = {
        {wire::progress::user, user},
        {wire::progress::group, appNumber},
        {wire::progress::app, appNumber},
        {wire::progress::first, std::to_string(first)},
        {wire::progress::right, std::to_string(right)},
        {wire::progress::answers, std::to_string(count)},
        {wire::progress::flags, flags},
        {wire::action, wire::progress::report},
        {wire::progress::token, session_.token},
    };
    if (flagsDuringFetch_ && fetchUser_ == user) markFrom(*flagsDuringFetch_, wire::readFlags(flags));
    // Kept before it is sent, and sent in its turn; its user and token stay
    // with it whoever logs in next.
    outbox_.keep(std::move(fields));
}

void Progress::fetch(std::function<void()> onTransportError) {
    const std::string user = session_.globalCodUser;
    if (user.empty()) return;
    fetchUser_ = user;
    // The pupil's reports kept now may be acknowledged before the reply
    // comes, computed without them: their flags are kept aside too.
    flagsDuringFetch_ = pendingOf(user).flags;
    platform::FormFields fields = {
        {wire::progress::user, user},
        {wire::progress::group, appNumber},
        {wire::progress::app, appNumber},
        {wire::action, wire::progress::fetch},
        {wire::progress::token, session_.token},
    };
    client_.post(
        wire::progress::script, fields,
        [this, user](const platform::FormFields& reply) { fetchReply(user, reply); }, std::move(onTransportError));
}

void Progress::fetchReply(const std::string& user, const platform::FormFields& reply) {
    // Another pupil's counters must never become this one's.
    if (session_.globalCodUser != user) return;
    Pending pending = pendingOf(user);
    if (readsAs(variable(reply, wire::progress::error), wire::progress::Erro::ok)) {
        auto flags = wire::readFlags(textOf(reply, wire::progress::flagsText));
        if (flagsDuringFetch_) markFrom(flags, *flagsDuringFetch_);
        flagsDuringFetch_.reset();
        // The platform has not counted these yet.
        markFrom(flags, pending.flags);
        score_.setFlags(flags);
        score_.setCounters(wholeNumber(variable(reply, wire::progress::rightCount)) + pending.right,
                           wholeNumber(variable(reply, wire::progress::answerCount)) + pending.total);
    } else {
        // Nothing kept: the flags stay, with those still on their way.
        score_.markAnswered(pending.flags);
        score_.setCounters(pending.right, pending.total);
    }
}

Progress::Pending Progress::pendingOf(const std::string& user) const {
    Pending pending{0, 0, std::vector<int>(wire::questionCount, 0)};
    for (const KeptReport& report : outbox_.outbox().reportsOf(user)) {
        pending.right += wholeNumber(variable(report.fields, wire::progress::right));
        pending.total += wholeNumber(variable(report.fields, wire::progress::answers));
        markFrom(pending.flags, wire::readFlags(textOf(report.fields, wire::progress::flags)));
    }
    return pending;
}

void Progress::loggedOut() {
    score_.clearFlags();
    clearCounters();
}

}  // namespace account
