/*
 * Holds the reports in one queue per key and moves each queue through a small state machine.
 * takeReady() hands out the first report of each idle queue, settle() turns the platform's verdict
 * into the next state, and wake() or resume() makes a waiting or parked queue idle again. Reports
 * given up on pass through bury() into a bounded list of dead letters. Empty queues are swept
 * before a public call returns, because park() and resume() read the first report unchecked.
 */
#include "account/outbox.h"

#include <algorithm>

#include "account/reply_values.h"
#include "wire/protocol.h"

namespace account {

Outbox::Verdict Outbox::verdictOf(const platform::FormFields* reply) {
    if (!reply) return Verdict::Retry;
    const std::string* erro = variable(*reply, wire::progress::error);
    using wire::progress::Erro;
    // A reply without an `erro` field counts as acknowledged, the same as an ok.
    if (!erro || readsAs(erro, Erro::ok)) return Verdict::Acknowledged;
    if (readsAs(erro, Erro::noSession)) return Verdict::NoSession;
    if (readsAs(erro, Erro::badFields) || readsAs(erro, Erro::unknownAction)) return Verdict::Refused;
    // Anything else does not say the report was counted; its request id
    // makes sending it again safe.
    return Verdict::Retry;
}

void Outbox::add(KeptReport report, std::int64_t now) {
    Queue& queue = queues_[report.queue()];
    queue.reports.push_back(std::move(report));
    // `order` runs parallel to `reports`, and its numbers tell which report is oldest across the
    // queues.
    queue.order.push_back(nextOrder_++);
    while (pending() > limits_.maxPending) {
        // Queues emptied by this loop stay until the sweep below, so the comparison ranks them
        // last. With orders 1, 4 in one queue and 2 in another, the report numbered 1 goes first.
        auto oldest = std::min_element(queues_.begin(), queues_.end(), [](const auto& a, const auto& b) {
            if (a.second.order.empty()) return false;
            if (b.second.order.empty()) return true;
            return a.second.order.front() < b.second.order.front();
        });
        bury(oldest->second, 0, deadReason::overflow, now);
    }
    dropEmptyQueues();
}

std::size_t Outbox::expire(std::int64_t now) {
    std::size_t expired = 0;
    for (auto& [key, queue] : queues_) {
        // The oldest come first in a queue, unless the device's clock jumped.
        for (std::size_t i = 0; i < queue.reports.size();) {
            // A report exactly retentionSeconds old stays. After a burial `i` stands still, since
            // the next report has moved into that place.
            if (now - queue.reports[i].made <= limits_.retentionSeconds) {
                ++i;
                continue;
            }
            bury(queue, i, deadReason::expired, now);
            ++expired;
        }
    }
    dropEmptyQueues();
    return expired;
}

void Outbox::restore(std::vector<KeptReport> reports, std::vector<DeadReport> dead, std::int64_t deadDropped) {
    queues_.clear();
    for (KeptReport& report : reports) {
        Queue& queue = queues_[report.queue()];
        queue.reports.push_back(std::move(report));
        // Numbers are given afresh by place in the vector, so it must be in the order
        // visitReports() gives.
        queue.order.push_back(nextOrder_++);
    }
    dead_.assign(std::make_move_iterator(dead.begin()), std::make_move_iterator(dead.end()));
    deadDropped_ = deadDropped;
    // With a limit of 2, three letters and a count of 4, the oldest letter goes and the count
    // becomes 5.
    boundDead();
}

std::vector<KeptReport> Outbox::takeReady(std::int64_t now) {
    std::vector<KeptReport> ready;
    for (auto& [key, queue] : queues_) {
        // One report per queue is out at a time, which keeps a queue's reports in order.
        if (queue.state != State::Idle) continue;
        while (!queue.reports.empty() && now - queue.reports.front().made > limits_.retentionSeconds)
            bury(queue, 0, deadReason::expired, now);
        if (queue.reports.empty()) continue;
        queue.state = State::Sending;
        // A copy goes out; the original stays first in its queue until settle() removes it, so a
        // failed send loses nothing.
        ready.push_back(queue.reports.front());
    }
    dropEmptyQueues();
    return ready;
}

// Returns true only when a report has left its queue; a change of state or failure count alone
// gives false.
bool Outbox::settle(const std::string& rid, Verdict verdict, const std::string& refusal, std::int64_t now) {
    Queue* queue = queueWithFirst(rid);
    if (!queue || queue->state != State::Sending) return false;  // it has left meanwhile
    bool changed = false;
    switch (verdict) {
        case Verdict::Acknowledged:
            queue->reports.pop_front();
            queue->order.pop_front();
            queue->state = State::Idle;
            queue->failures = 0;
            changed = true;
            break;
        case Verdict::NoSession:
            queue->state = State::Parked;
            queue->failures = 0;  // the platform was reached
            break;
        case Verdict::Refused:
            // bury() also makes the queue idle and clears its failures, so a refused report does
            // not hold up those behind it.
            bury(*queue, 0,
                 refusal.empty() ? std::string(deadReason::refused) : std::string(deadReason::refused) + " " + refusal,
                 now);
            changed = true;
            break;
        case Verdict::Retry:
            queue->state = State::Waiting;
            ++queue->failures;
            // Each new wait may again be cut short once by another queue's answer.
            queue->wokenThisStep = false;
            break;
    }
    dropEmptyQueues();
    return changed;
}

void Outbox::wake(const std::string& key, Wake why) {
    auto found = queues_.find(key);
    if (found == queues_.end() || found->second.state != State::Waiting) return;
    Queue& queue = found->second;
    if (why == Wake::OtherAnswered) {
        if (queue.wokenThisStep) return;
        queue.wokenThisStep = true;
    }
    // The failure count stays, so a queue woken after 2 failures that fails again stands at 3.
    queue.state = State::Idle;
}

std::vector<std::string> Outbox::wakeable() const {
    std::vector<std::string> keys;
    for (const auto& [key, queue] : queues_)
        if (queue.state == State::Waiting && !queue.wokenThisStep) keys.push_back(key);
    return keys;
}

void Outbox::park(const std::string& user) {
    for (auto& [key, queue] : queues_) {
        // A queue being sent is left to its own reply: settle() ignores queues in another state,
        // so parking it here would keep a report already acknowledged.
        if (queue.reports.front().user() != user || queue.state == State::Sending) continue;
        queue.state = State::Parked;
        queue.failures = 0;
    }
}

bool Outbox::resume(const std::string& user, const std::string& token) {
    bool changed = false;
    for (auto& [key, queue] : queues_) {
        if (queue.state != State::Parked || queue.reports.front().user() != user) continue;
        for (KeptReport& report : queue.reports) {
            std::string& kept = report.fields[wire::progress::token];
            // Compared before the overwrite; the result says whether a token changed, not whether
            // a queue was freed.
            changed = changed || kept != token;
            kept = token;
        }
        queue.state = State::Idle;
    }
    return changed;
}

std::size_t Outbox::pending() const {
    std::size_t count = 0;
    for (const auto& [key, queue] : queues_) count += queue.reports.size();
    return count;
}

int Outbox::failures(const std::string& key) const {
    auto found = queues_.find(key);
    return found == queues_.end() ? 0 : found->second.failures;
}

bool Outbox::anyWaiting() const {
    return std::any_of(queues_.begin(), queues_.end(),
                       [](const auto& entry) { return entry.second.state == State::Waiting; });
}

bool Outbox::anyFailing() const {
    return std::any_of(queues_.begin(), queues_.end(), [](const auto& entry) { return entry.second.failures > 0; });
}

std::vector<KeptReport> Outbox::reports() const {
    std::vector<KeptReport> out;
    visitReports([&out](const KeptReport& report) { out.push_back(report); });
    return out;
}

void Outbox::visitReports(const std::function<void(const KeptReport&)>& visit) const {
    // Merges the queues by order number: 1, 4 and 2, 3 are visited as 1, 2, 3, 4. The pointers
    // lead into the queues, so `visit` must not change the outbox.
    std::vector<std::pair<std::uint64_t, const KeptReport*>> all;
    for (const auto& [key, queue] : queues_)
        for (std::size_t i = 0; i < queue.reports.size(); ++i) all.emplace_back(queue.order[i], &queue.reports[i]);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, report] : all) visit(*report);
}

std::vector<KeptReport> Outbox::reportsOf(const std::string& user) const {
    std::vector<KeptReport> out;
    visitReports([&](const KeptReport& report) {
        if (report.user() == user) out.push_back(report);
    });
    return out;
}

Outbox::Queue* Outbox::queueWithFirst(const std::string& rid) {
    for (auto& [key, queue] : queues_)
        if (!queue.reports.empty() && queue.reports.front().rid == rid) return &queue;
    return nullptr;
}

// The queue may be left empty but is not erased here, because callers are often iterating over the
// queues.
void Outbox::bury(Queue& queue, std::size_t index, std::string reason, std::int64_t now) {
    DeadReport letter{std::move(queue.reports[index]), std::move(reason), now};
    letter.report.fields.erase(wire::progress::token);
    dead_.push_back(std::move(letter));
    queue.reports.erase(queue.reports.begin() + std::ptrdiff_t(index));
    queue.order.erase(queue.order.begin() + std::ptrdiff_t(index));
    // Burying a later report leaves the state alone, as the first may be on its way.
    if (index == 0) {
        // A reply still to come for it finds nothing to settle.
        queue.state = State::Idle;
        queue.failures = 0;
    }
    boundDead();
}

void Outbox::boundDead() {
    while (dead_.size() > limits_.maxDead) {
        dead_.pop_front();
        ++deadDropped_;
    }
}

void Outbox::dropEmptyQueues() {
    for (auto it = queues_.begin(); it != queues_.end();) {
        if (it->second.reports.empty()) it = queues_.erase(it);
        else ++it;
    }
}

}  // namespace account
