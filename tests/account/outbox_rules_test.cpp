// The outbox's rules on their own, with the clock and the answers as plain
// values: order, the verdicts of the platform's answers, the backoff, the
// bounds, logouts and a second pupil, and the document it is kept in.
#include <gtest/gtest.h>

#include "account/backoff.h"
#include "account/outbox.h"
#include "account/outbox_file.h"

namespace {

using account::DeadReport;
using account::KeptReport;
using account::Outbox;
using Verdict = account::Outbox::Verdict;

// Drives an outbox through its cycle with hand-made reports. add() queues a report under its
// pupil, takeReady() hands out at most one report per queue and marks it in flight, and settle()
// applies a verdict to it. The queue then goes on to its next report, waits for wake(), or stays
// parked until resume() brings a new token. Time is passed in as `now` or an offset from it, so
// nothing here sleeps or reads a clock. The last two tests send the outbox through encodeOutbox()
// and decodeOutbox() and check what survives. No outbox is shared between tests.
constexpr std::int64_t now = 1760000000;

/// Report number `n` of `user`, made `n` seconds after `now`; its id tells both.
KeptReport reportOf(const std::string& user, int n, const std::string& token = "t-" + std::string(30, '0')) {
    // Thirty zeros, a letter and one digit make the 32 lowercase hex characters of an id. Because
    // of `n % 10`, numbers ten apart for the same user would get the same id, so tests keep `n` to
    // a single digit.
    std::string rid = std::string(30, '0') + (user == "ana" ? "a" : "b") + std::to_string(n % 10);
    // A larger `n` is a younger report, which the expiry test relies on. The user and the two 28s
    // reappear in the queue's name, "ana/28/28".
    return {rid, now + n, {{"user", user}, {"gr", "28"}, {"app", "28"}, {"nc", "1"}, {"nt", "1"}, {"token", token}}};
}

// Drops the thirty zeros, so an id reads as "a1" in expectations. An id shorter than 30 characters
// would make substr() throw.
std::vector<std::string> ridsOf(const std::vector<KeptReport>& reports) {
    std::vector<std::string> out;
    for (const auto& r : reports) out.push_back(r.rid.substr(30));
    return out;
}

// Not a plain query: what it returns is now in flight, so a second call gives nothing for those
// queues until they are settled and free to send.
std::vector<std::string> ready(Outbox& outbox) { return ridsOf(outbox.takeReady(now)); }

}  // namespace

TEST(OutboxRules, EachQueueSendsItsOldestAndTheNextOnlyAfterAnAcknowledgement) {
    Outbox outbox;
    for (int n = 1; n <= 3; ++n) outbox.add(reportOf("ana", n), now);
    outbox.add(reportOf("bea", 4), now);
    EXPECT_EQ(ready(outbox), (std::vector<std::string>{"a1", "b4"})) << "queues do not wait for each other";
    EXPECT_TRUE(ready(outbox).empty()) << "one at a time";

    struct Step {
        const char* rid;
        Verdict verdict;
        std::vector<std::string> next;
    };
    // The steps run in order on one outbox, and each depends on the state the previous one left.
    // After the Retry, a2 waits and a3 stays behind it, so nothing is ready. The last
    // acknowledgement finds a2 no longer in flight and must not remove it.
    const Step steps[] = {
        {"b4", Verdict::Acknowledged, {}},
        {"a2", Verdict::Acknowledged, {}},  // not the one sent: nothing happens
        {"a1", Verdict::Acknowledged, {"a2"}},
        {"a2", Verdict::Retry, {}},
        {"a2", Verdict::Acknowledged, {}},  // a late answer to a sending that failed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rid);
        outbox.settle(std::string(30, '0') + step.rid, step.verdict, "", now);
        EXPECT_EQ(ready(outbox), step.next);
    }
    // Wakes the queue as the end of its backoff would. a2 goes out again, and a2 and a3 are the
    // two still pending.
    outbox.wake("ana/28/28");
    EXPECT_EQ(ready(outbox), std::vector<std::string>{"a2"});
    EXPECT_EQ(outbox.pending(), 2u);
}

TEST(OutboxRules, TheVerdictsOfTheAnswers) {
    // A platform that speaks only the original protocol answers reports with
    // anything: a form without erro is taken. No reply at all stands for a
    // transport error, a status other than 2xx, a page or a body cut short.
    const std::pair<std::optional<platform::FormFields>, Verdict> cases[] = {
        {platform::FormFields{{"erro", "0"}}, Verdict::Acknowledged},
        {platform::FormFields{{"erro", " 0 "}}, Verdict::Acknowledged},
        {platform::FormFields{{"ok", "1"}}, Verdict::Acknowledged},
        {platform::FormFields{{"dbc", "0"}}, Verdict::Acknowledged},
        {platform::FormFields{}, Verdict::Acknowledged},  // an empty body
        {platform::FormFields{{"erro", "2"}}, Verdict::NoSession},
        {platform::FormFields{{"erro", "3"}}, Verdict::Refused},
        {platform::FormFields{{"erro", "4"}}, Verdict::Refused},
        {platform::FormFields{{"erro", "1"}}, Verdict::Retry},
        {platform::FormFields{{"erro", "5"}}, Verdict::Retry},
        {platform::FormFields{{"erro", ""}}, Verdict::Retry},
        {platform::FormFields{{"erro", "sim"}}, Verdict::Retry},
        {std::nullopt, Verdict::Retry},
    };
    for (const auto& [reply, verdict] : cases) {
        // A null pointer stands for no reply, which differs from a reply without fields: the first
        // is retried, the second counts as taken.
        EXPECT_EQ(Outbox::verdictOf(reply ? &*reply : nullptr), verdict)
            << (reply && reply->count("erro") ? reply->at("erro") : "-");
    }
}

TEST(OutboxRules, WhatEachVerdictDoesToTheQueue) {
    // `written` is what settle() must return: true for the two verdicts that take the report out
    // of the queue, false when it stays. `waiting` is true for a backoff but not for a queue
    // parked without a session.
    struct Case {
        Verdict verdict;
        std::size_t pending, dead;
        bool sendsNext, waiting, written;
    };
    const Case cases[] = {
        {Verdict::Acknowledged, 1, 0, true, false, true},
        {Verdict::Refused, 1, 1, true, false, true},
        {Verdict::NoSession, 2, 0, false, false, false},
        {Verdict::Retry, 2, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.verdict));
        Outbox outbox;
        outbox.add(reportOf("ana", 1), now);
        outbox.add(reportOf("ana", 2), now);
        // Needed before settle(), which ignores a report that is not in flight.
        outbox.takeReady(now);
        // The detail text is passed with all four verdicts, but it is checked in the dead letter
        // of the refused one, as "refused erro=3".
        EXPECT_EQ(outbox.settle(reportOf("ana", 1).rid, c.verdict, "erro=3", now), c.written);
        EXPECT_EQ(outbox.pending(), c.pending);
        EXPECT_EQ(outbox.dead(), c.dead);
        EXPECT_EQ(outbox.anyWaiting(), c.waiting);
        EXPECT_EQ(outbox.anyFailing(), c.waiting) << "only a failure counts as one";
        EXPECT_EQ(ready(outbox), c.sendsNext ? std::vector<std::string>{"a2"} : std::vector<std::string>{});
        if (c.dead) EXPECT_EQ(outbox.deadLetters().front().reason, "refused erro=3");
    }
}

TEST(OutboxRules, FailuresCountUpUntilAnAcknowledgementAndAnAnswerElsewhereWakesAQueueOncePerStep) {
    Outbox outbox;
    const std::string ana = "ana/28/28", bea = "bea/28/28";
    // Does what an answer on another queue leads to: wakes the queues that wakeable() lists, with
    // the cause that counts once per failure.
    auto wakeEarly = [&outbox] {
        for (const std::string& queue : outbox.wakeable()) outbox.wake(queue, Outbox::Wake::OtherAnswered);
    };
    outbox.add(reportOf("ana", 1), now);
    outbox.add(reportOf("bea", 2), now);
    outbox.takeReady(now);
    for (int failure = 1; failure <= 3; ++failure) {
        // Each round fails the a1 that is in flight. The early wake and ready() at the end of the
        // round put it in flight again for the next.
        outbox.settle(reportOf("ana", 1).rid, Verdict::Retry, "", now);
        EXPECT_EQ(outbox.failures(ana), failure);
        EXPECT_EQ(outbox.wakeable(), std::vector<std::string>{ana});
        wakeEarly();
        EXPECT_EQ(ready(outbox), std::vector<std::string>{"a1"});
    }
    // Woken early and failed again: a new step, woken early once more at
    // most; the end of its backoff always wakes it.
    outbox.settle(reportOf("bea", 2).rid, Verdict::Retry, "", now);
    // Ana's fourth failure and Bea's first, so both queues are wakeable at once.
    outbox.settle(reportOf("ana", 1).rid, Verdict::Retry, "", now);
    wakeEarly();
    EXPECT_EQ(ready(outbox), (std::vector<std::string>{"a1", "b2"}));
    outbox.settle(reportOf("ana", 1).rid, Verdict::Retry, "", now);
    outbox.wake(ana, Outbox::Wake::OtherAnswered);
    // Ana's queue has used its early wake for this step, and Bea's is still in flight, so neither
    // is listed.
    EXPECT_TRUE(outbox.wakeable().empty()) << "once per step";
    outbox.wake(ana, Outbox::Wake::OtherAnswered);
    EXPECT_EQ(ready(outbox), std::vector<std::string>{"a1"});
    outbox.settle(reportOf("ana", 1).rid, Verdict::Acknowledged, "", now);
    EXPECT_EQ(outbox.failures(ana), 0);
}

TEST(OutboxRules, TheBackoffSteps) {
    // The step is 2 to the power of the failures, held at 300 seconds: 8 failures give 256, 9
    // would give 512 and so give 300. Forty failures check that the doubling does not run out of
    // range.
    const std::pair<int, double> steps[] = {{1, 2},   {2, 4},   {3, 8},   {4, 16},  {5, 32},
                                            {6, 64},  {7, 128}, {8, 256}, {9, 300}, {40, 300}};
    for (auto [failures, step] : steps) {
        SCOPED_TRACE(failures);
        // The second argument, from 0 to 1, spreads the delay from 80 % to 120 % of the step. The
        // cap applies again after the spread: a step of 256 gives 204.8 at 0, but 307.2 at 1 is
        // cut to 300.
        EXPECT_DOUBLE_EQ(account::backoffSeconds(failures, 0), 0.8 * step);
        EXPECT_DOUBLE_EQ(account::backoffSeconds(failures, 0.5), step);
        EXPECT_DOUBLE_EQ(account::backoffSeconds(failures, 1), std::min(1.2 * step, 300.0));
    }
}

TEST(OutboxRules, ALoginResumesOnlyThatPupilsParkedQueuesWithTheNewToken) {
    Outbox outbox;
    outbox.add(reportOf("ana", 1), now);
    outbox.add(reportOf("ana", 2), now);
    outbox.add(reportOf("bea", 3), now);
    outbox.takeReady(now);
    // Having no session parks both queues, with a2 still behind a1.
    outbox.settle(reportOf("ana", 1).rid, Verdict::NoSession, "", now);
    outbox.settle(reportOf("bea", 3).rid, Verdict::NoSession, "", now);

    EXPECT_FALSE(outbox.resume("carla", "novo"));
    EXPECT_TRUE(ready(outbox).empty());
    // The new token goes into all of Ana's pending reports, including a2, which was never sent;
    // otherwise a2 would go out with the old one.
    EXPECT_TRUE(outbox.resume("ana", "novo"));
    EXPECT_EQ(ready(outbox), std::vector<std::string>{"a1"});
    for (const KeptReport& r : outbox.reportsOf("ana")) EXPECT_EQ(r.fields.at("token"), "novo");
    EXPECT_EQ(outbox.reportsOf("bea").front().fields.at("token"), reportOf("bea", 3).fields.at("token"));

    // A queue that is not parked keeps its reports' tokens.
    EXPECT_FALSE(outbox.resume("ana", "outro"));
    // a1 is in flight at this point, so the queue is not parked and "outro" is not taken over.
    EXPECT_EQ(outbox.reportsOf("ana").front().fields.at("token"), "novo");
}

TEST(OutboxRules, AFullOutboxSetsAsideItsOldestReportsAndTheDeadLettersAreBoundedToo) {
    // At most 3 pending reports, 2 dead letters and a retention of 1000 seconds.
    Outbox outbox(Outbox::Limits{3, 2, 1000});
    outbox.add(reportOf("ana", 1), now);
    outbox.add(reportOf("bea", 2), now);
    outbox.add(reportOf("ana", 3), now);
    EXPECT_EQ(ready(outbox), (std::vector<std::string>{"a1", "b2"}));
    // The outbox is already full, so each of these pushes out the oldest report of any queue: b4
    // removes a1, a5 removes b2, b6 removes a3 and a7 removes b4. Of those four dead letters the
    // first two are dropped.
    for (int n = 4; n <= 7; ++n) outbox.add(reportOf(n % 2 ? "ana" : "bea", n), now);

    EXPECT_EQ(outbox.pending(), 3u);
    EXPECT_EQ(outbox.dead(), 2u);
    EXPECT_EQ(outbox.deadDropped(), 2);
    std::vector<KeptReport> dead;
    for (const DeadReport& letter : outbox.deadLetters()) {
        EXPECT_EQ(letter.reason, "overflow");
        // The token is removed when a report becomes a dead letter.
        EXPECT_EQ(letter.report.fields.count("token"), 0u);
        dead.push_back(letter.report);
    }
    EXPECT_EQ(ridsOf(dead), (std::vector<std::string>{"a3", "b4"})) << "a1 and b2 were dropped";
    EXPECT_EQ(ridsOf(outbox.reports()), (std::vector<std::string>{"a5", "b6", "a7"}));

    // The one in flight was set aside: its late answer changes nothing, and
    // its queue sends its new oldest.
    EXPECT_FALSE(outbox.settle(reportOf("ana", 1).rid, Verdict::Acknowledged, "", now));
    EXPECT_EQ(ready(outbox), (std::vector<std::string>{"a5", "b6"}));
}

TEST(OutboxRules, ReportsPastTheRetentionAreSetAsideInsteadOfSent) {
    const std::int64_t keep = 400 * 24 * 3600;
    Outbox outbox(Outbox::Limits{100, 100, keep});
    outbox.add(reportOf("ana", 1), now);
    outbox.add(reportOf("ana", 2), now);
    outbox.add(reportOf("bea", 3), now);
    // a1 was made at now + 1, so here its age is exactly the retention. One second later it is
    // past it, while a2 has just reached it.
    EXPECT_EQ(outbox.expire(now + keep + 1), 0u) << "exactly the retention is still young enough";
    EXPECT_EQ(outbox.expire(now + keep + 2), 1u);
    // Sending looks again: a report that aged while it waited is not sent.
    EXPECT_EQ(ridsOf(outbox.takeReady(now + keep + 3)), (std::vector<std::string>{"b3"}));
    EXPECT_EQ(outbox.dead(), 2u);
    for (const DeadReport& letter : outbox.deadLetters()) EXPECT_EQ(letter.reason, "expired");
}

TEST(OutboxFile, WhatIsWrittenReadsBackInOrder) {
    // With room for three, b4, a5 and the odd report stay pending while a1, b2 and a3 become dead
    // letters, so both lists are written.
    Outbox outbox(Outbox::Limits{3, 10, 1000});
    for (int n = 1; n <= 5; ++n) outbox.add(reportOf(n % 2 ? "ana" : "bea", n), now);
    // Whatever a field holds, even text that is not UTF-8.
    KeptReport odd = reportOf("ana", 6);
    odd.fields["user"] = "ana \"a\\b\"\n\t\x01 ção €";
    // The space after \xfe also ends the escape; without it the "b" of "broken" would be read as
    // another hex digit.
    odd.fields["extra"] = std::string("\xff\xfe broken");
    outbox.add(odd, now);
    auto decoded = account::decodeOutbox(account::encodeOutbox(outbox));
    EXPECT_TRUE(decoded.whole);
    EXPECT_EQ(ridsOf(decoded.reports), ridsOf(outbox.reports()));
    EXPECT_EQ(decoded.reports.front().fields, outbox.reports().front().fields);
    EXPECT_EQ(decoded.reports.front().made, outbox.reports().front().made);
    EXPECT_EQ(decoded.reports.back().fields.at("user"), odd.fields.at("user"));
    // Each of the two invalid bytes comes back as its own U+FFFD, so this field does not return
    // unchanged.
    EXPECT_EQ(decoded.reports.back().fields.at("extra"), "\xEF\xBF\xBD\xEF\xBF\xBD broken") << "replaced";
    ASSERT_EQ(decoded.dead.size(), 3u);
    EXPECT_EQ(decoded.dead.front().reason, "overflow");
    EXPECT_EQ(decoded.dead.front().at, now);

    Outbox restored;
    restored.restore(decoded.reports, decoded.dead, decoded.deadDropped);
    // Comparing the encoded texts covers the order, the dead letters and the dropped count
    // together. The invalid bytes were already replaced in the first encoding, so both texts
    // agree.
    EXPECT_EQ(account::encodeOutbox(restored), account::encodeOutbox(outbox));
}

TEST(OutboxFile, EntriesThatCannotBeUsedAreLeftOutAndTheDocumentIsNotWhole) {
    // The valid form the bad entries depart from: a lowercase hex id, an integer `made`, and an
    // object of string fields with a user that is not empty.
    const std::string good =
        R"({"rid":"0123456789abcdef0123456789abcdef","made":5,"fields":{"user":"ana","token":"x"}})";
    const std::pair<std::string, std::size_t> cases[] = {
        {R"({"rid":"0123456789ABCDEF0123456789ABCDEF","made":5,"fields":{"user":"ana"}})", 0},
        {R"({"rid":"0123456789abcdef0123456789abcdef","made":"5","fields":{"user":"ana"}})", 0},
        {R"({"rid":"0123456789abcdef0123456789abcdef","made":5.5,"fields":{"user":"ana"}})", 0},
        {R"({"rid":"0123456789abcdef0123456789abcdef","made":5,"fields":{"user":""}})", 0},
        {R"({"rid":"0123456789abcdef0123456789abcdef","made":5,"fields":{"user":"ana","nc":1}})", 0},
        {R"({"rid":"0123456789abcdef0123456789abcdef","made":5,"fields":[]})", 0},
        {R"("texto")", 0},
        {good, 1},
    };
    for (const auto& [entry, kept] : cases) {
        SCOPED_TRACE(entry);
        // The entry under test follows the good one. When it is the good one again, the repeated
        // id is left out, so one report remains in that case too.
        auto decoded = account::decodeOutbox(R"({"version": 1, "pending": [)" + good + "," + entry + "]}");
        EXPECT_EQ(decoded.whole, false);
        EXPECT_EQ(decoded.reports.size(), 1u) << "the good one stays";
    }
    // Here the document itself is at fault: it does not parse, is not an object, or has a version,
    // pending or dead of the wrong type.
    for (const std::string text : {"", "{", "null", "[]", R"({"version":"1","pending":[]})",
                                   R"({"version":1,"pending":{}})", R"({"version":1,"pending":[],"dead":7})"}) {
        EXPECT_FALSE(account::decodeOutbox(text).whole) << text;
    }
    EXPECT_TRUE(account::decodeOutbox(R"({"version":1,"pending":[],"dead":[],"deadDropped":3})").whole);
}
