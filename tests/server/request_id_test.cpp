// Reports with a request id count once per pupil and id: resent, sent from
// many clients at once, or sent again after the service restarted.
#include <thread>

#include "server/storage/request_id_purge.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// A well-formed id: 32 hex digits in lower case.
constexpr const char* rid = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class RequestIdTest : public LoggedInTest {
protected:
    // Without further arguments the report is one right answer with question 2 flagged. Two calls
    // with the same arguments give identical requests, which is what a resend is.
    FormFields anaReport(const std::string& id, int right = 1, const std::string& flags = flagsWith({2})) {
        FormFields fields = report("ana.silva", ana_, right, flags);
        fields["rid"] = id;
        return fields;
    }
    // Gives the reply's code: "0" for a report taken or already known, "2" for a wrong token, "3"
    // for a malformed id.
    std::string insert(const FormFields& fields) { return post("appsinfophp.php", fields)["erro"]; }
    Counters countersOf(const std::string& user) {
        // The two 28s are the "gr" and "app" that report() sends. The user must exist, since the
        // result of findPupil is dereferenced.
        auto counters = storage_->counters(storage_->findPupil(user)->id, 28, 28);
        // A pupil with no counters yet reads as all zeros.
        return counters ? *counters : Counters{};
    }
};
ON_BOTH_BACKENDS(RequestIdTest);

TEST_P(RequestIdTest, AReportSentAgainIsAcknowledgedAndCountedOnce) {
    EXPECT_EQ(insert(anaReport(rid, 1, flagsWith({2}))), "0");
    EXPECT_EQ(insert(anaReport(rid, 1, flagsWith({2}))), "0") << "acknowledged as the first sending was";
    // The id alone decides: a resend never overwrites what came after it.
    EXPECT_EQ(insert(anaReport(std::string(32, '7'), 0, flagsWith({2, 5}))), "0");
    EXPECT_EQ(insert(anaReport(rid, 1, flagsWith({2}))), "0");

    // The first id counted one right answer and the second one wrong answer, so two answers with
    // one right. Had the last resend been applied, there would be three answers, and the flag of
    // question 5 would be gone.
    Counters counters = countersOf("ana.silva");
    EXPECT_EQ(counters.answers, 2);
    EXPECT_EQ(counters.right, 1);
    EXPECT_EQ(counters.flags, flagsWith({2, 5}));
}

TEST_P(RequestIdTest, ReportsWithoutAnIdCountEveryTime) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(insert(report("ana.silva", ana_, 1)), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 3);
}

TEST_P(RequestIdTest, AnIdThatIsNotThirtyTwoLowerCaseHexDigitsIsRefused) {
    const std::string bad[] = {
        "",
        std::string(31, 'a'),
        std::string(33, 'a'),
        "0F1E2D3C4B5A69788796A5B4C3D2E1F0",
        "0f1e2d3c4b5a69788796a5b4c3d2e1fg",
        " 0f1e2d3c4b5a69788796a5b4c3d2e1f",
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2",
        "' OR '1'='1'; DELETE FROM progress",
        std::string(60000, 'a'),
    };
    std::vector<Refusal> refusals;
    for (const std::string& id : bad) refusals.push_back({"rid '" + id.substr(0, 40) + "'", anaReport(id), {{"erro", "3"}}});
    expectRefusals("appsinfophp.php", refusals);
}

TEST_P(RequestIdTest, ARefusedReportLeavesItsIdFree) {
    FormFields forged = anaReport(rid);
    // If the refusal stored the id, the good report that follows would be acknowledged but never
    // counted.
    forged["token"] = std::string(32, 'f');
    EXPECT_EQ(insert(forged), "2");
    EXPECT_EQ(insert(anaReport(rid)), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 1);
}

TEST_P(RequestIdTest, AnotherPupilsIdCountsForThatPupil) {
    EXPECT_EQ(insert(anaReport(rid)), "0");
    // Bruno's answer is wrong and Ana's is right, so a report booked to the other pupil would also
    // show in the right answers.
    FormFields bruno = report("bruno.reis", bruno_, 0);
    bruno["rid"] = rid;
    EXPECT_EQ(insert(bruno), "0");
    EXPECT_EQ(insert(bruno), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 1);
    EXPECT_EQ(countersOf("bruno.reis").answers, 1);
    EXPECT_EQ(countersOf("bruno.reis").right, 0);
}

TEST_P(RequestIdTest, TheSameReportFromEightClientsAtOnceCountsOnce) {
    constexpr int threads = 8;
    const FormFields fields = anaReport(rid);
    // Sized before the threads start: each writes only to its own element, so no lock is needed.
    std::vector<std::string> answers(threads);
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value because the loop goes on changing it; the rest is by
        // reference and lives until the joins.
        clients.emplace_back([&, t] {
            HttpClient client;
            // Each client sends it a few times, as a retrying app would.
            for (int i = 0; i < 5; ++i) {
                Reply reply = client.post(url("/appsinfophp.php?noCache=900"), fields);
                // Five good replies make "00000". An "x" marks a failed request, and its place
                // tells which try it was.
                answers[t] += reply.status == 200 ? reply["erro"] : "x";
            }
        });
    }
    for (std::thread& client : clients) client.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(answers[t], "00000") << "client " << t;
    EXPECT_EQ(countersOf("ana.silva").answers, 1);
}

TEST_P(RequestIdTest, AReportSentAgainAfterARestartCountsOnce) {
    EXPECT_EQ(insert(anaReport(rid)), "0");
    // Only the database survives this, so the id must be found there. Ana's token from before the
    // restart must still be accepted too.
    restartService();
    EXPECT_EQ(insert(anaReport(rid)), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 1);
}

TEST_P(RequestIdTest, IdsArePurgedByTheTimeTheyWereStored) {
    EXPECT_EQ(insert(anaReport(rid)), "0");
    advanceClock(100);
    const std::string later(32, 'b');
    EXPECT_EQ(insert(anaReport(later)), "0");

    // The limit is exclusive: the id stored at startTime goes, and the one stored at exactly
    // startTime + 100 stays.
    EXPECT_EQ(storage_->purgeRequestIds(startTime + 100), 1);
    EXPECT_EQ(insert(anaReport(later)), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 2) << "the newer id is kept";
    // A purged id is no longer known: the report would count again.
    EXPECT_EQ(insert(anaReport(rid)), "0");
    EXPECT_EQ(countersOf("ana.silva").answers, 3);
}

TEST_P(RequestIdTest, TheBackgroundPurgeRunsAtStartAndKeepsTheRetention) {
    const std::int64_t day = 24 * 3600;
    EXPECT_EQ(insert(anaReport(rid)), "0");
    advanceClock(10 * day);
    const std::string recent(32, 'c');
    EXPECT_EQ(insert(anaReport(recent)), "0");
    {
        // With the clock at day 10 and five days kept, the id of day 0 is too old and the id of
        // day 10 is not.
        RequestIdPurge purge(*storage_, [this] { return now_.load(); }, 5 * day, std::chrono::hours(1));
        // Waits up to five seconds (500 times 10 ms) for the first round.
        for (int i = 0; i < 500 && purge.rounds() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(purge.rounds(), 1);
    }
    // This limit lies one second past the newer id, so it takes whatever is left; 2 would mean the
    // background round had removed nothing.
    EXPECT_EQ(storage_->purgeRequestIds(startTime + 10 * day + 1), 1) << "only the recent id was left";
}

}  // namespace
}  // namespace server::testing
