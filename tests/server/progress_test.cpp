// Answer reports ("insere") and the fetch of the counters ("devolveD").
#include "server/rules/tokens.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// Tests here use ana_ and bruno_ from the base class as the session tokens of two pupils; they are
// not ids.
class ProgressTest : public LoggedInTest {
protected:
    Reply send(const FormFields& fields) { return post("appsinfophp.php", fields); }
};
// The TEST_P bodies below run once for each storage backend, so they may rely only on what both do
// alike.
ON_BOTH_BACKENDS(ProgressTest);

// Made of digits so that in a numeric field it is refused for its size and not for a stray letter.
const std::string longText(60000, '1');

// The arguments after the token are the correct answers, the flags and the start of a run. Correct
// answers of 1, 0 and 1 make dbc 2, and three reports make dbt 3.
TEST_P(ProgressTest, ReportsAddUpAndTheirFlagsOnlyGoUp) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({1}), 1))["erro"], "0");
    EXPECT_EQ(send(report("ana.silva", ana_, 0, flagsWith({2})))["erro"], "0");
    // A device that was offline: its report knows neither question.
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({30})))["erro"], "0");

    Reply reply = send(fetch("ana.silva", ana_));
    ASSERT_TRUE(reply.variables);
    // The whole set of variables is compared, so an additional one in the reply fails as well. The
    // flags are the union of {1}, {2} and {30}.
    EXPECT_EQ(*reply.variables,
              (FormFields{{"erro", "0"}, {"dbc", "2"}, {"dbt", "3"}, {"dbp", flagsWith({1, 2, 30})}}));
    // Bruno has not reported, and 1 is the answer for a pupil without counters.
    EXPECT_EQ(send(fetch("bruno.reis", bruno_))["erro"], "1") << "another pupil's counters are apart";
}

TEST_P(ProgressTest, FlagsStoredInAnotherFormGiveWayToAReportsFlags) {
    // Not written by this service, but a pupil whose row holds them still
    // reports: the counters add up and the flags become the report's.
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({1})))["erro"], "0");
    // Three items where thirty belong, no item at all, and thirty items of which the first is 2:
    // substr(1) cuts off the leading "1" and the "2" takes its place.
    for (const std::string& stored : {std::string("1,1,1"), std::string(""), "2" + flagsWith({1}).substr(1)}) {
        SCOPED_TRACE(stored);
        // The statement has no WHERE and changes every row; only Ana has reported in this test.
        database_->execute("UPDATE progress SET flags = $1", {stored});
        EXPECT_EQ(send(report("ana.silva", ana_, 0, flagsWith({4})))["erro"], "0");
        // Exactly the flags of the report: nothing of the unreadable row is merged in.
        EXPECT_EQ(send(fetch("ana.silva", ana_))["dbp"], flagsWith({4}));
    }
    // One report before the loop and one in each of its three passes. Only the flags were
    // replaced, so the count went on.
    EXPECT_EQ(send(fetch("ana.silva", ana_))["dbt"], "4");
}

// The counters are kept by gr and app together. The second report changes only app and the third
// only gr, so a key that left out either would mix two of them.
TEST_P(ProgressTest, EachAppHasItsOwnCounters) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "0");
    EXPECT_EQ(send(with(report("ana.silva", ana_, 0), "app", "29"))["erro"], "0");
    EXPECT_EQ(send(with(report("ana.silva", ana_, 0), "gr", "27"))["erro"], "0");

    Reply app28 = send(fetch("ana.silva", ana_));
    EXPECT_EQ(app28["dbc"], "1");
    // It would be 2 if the report with gr 27 had been added here.
    EXPECT_EQ(app28["dbt"], "1");
    Reply app29 = send(with(fetch("ana.silva", ana_), "app", "29"));
    EXPECT_EQ(app29["dbc"], "0");
    EXPECT_EQ(app29["dbt"], "1");
    // A pair without a report has no counters, even though the pupil has some for other apps.
    EXPECT_NE(send(with(fetch("ana.silva", ana_), "app", "30"))["erro"], "0");
}

TEST_P(ProgressTest, AFetchWithoutCountersIsNotASuccess) {
    Reply reply = send(fetch("ana.silva", ana_));
    ASSERT_TRUE(reply.variables);
    // The reply is the error alone, without counters of zero that the app could take for real
    // ones.
    EXPECT_EQ(*reply.variables, (FormFields{{"erro", "1"}}));
}

// The last argument marks the first report of a run: 1, 0, 1 makes two runs out of three answers.
// The replies are not read, since the counters at the end show whether all three were taken.
TEST_P(ProgressTest, TheFirstReportOfARunCountsARun) {
    send(report("ana.silva", ana_, 1, flagsWith(), 1));
    send(report("ana.silva", ana_, 1, flagsWith(), 0));
    send(report("ana.silva", ana_, 1, flagsWith(), 1));
    auto account = storage_->findPupil("ana.silva");
    // Read from the storage because the reply to a fetch has no variable for the runs.
    auto counters = storage_->counters(account->id, 28, 28);
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->runs, 2);
    EXPECT_EQ(counters->answers, 3);
}

// The refusals the app tells apart: 2 sends it back to the login, 3 drops
// the report for good, 4 is a script that does not know the action.
const FormFields noSession = {{"erro", "2"}};
const FormFields badFields = {{"erro", "3"}};
const FormFields unknownAction = {{"erro", "4"}};

TEST_P(ProgressTest, AReportThatCannotBeTakenIsRefusedWithoutEffect) {
    // Each row below changes this valid report, mostly in one field, so that the refusal can be
    // put down to that change.
    const FormFields good = report("ana.silva", ana_, 1, flagsWith({1}), 1);
    // The flags are cut with care. substr(2) drops one "0," and leaves 29 items; with a comma
    // added at the end there are 29 and an empty one. The row with spaces keeps thirty items, so
    // the space alone is the reason. "nc above nt" works because the good report has an nt of 1.
    expectRefusals("appsinfophp.php",
                   {
                       {"no user", without(good, "user"), noSession},
                       {"no gr", without(good, "gr"), badFields},
                       {"no app", without(good, "app"), badFields},
                       {"no freq", without(good, "freq"), badFields},
                       {"no nc", without(good, "nc"), badFields},
                       {"no nt", without(good, "nt"), badFields},
                       {"no probl", without(good, "probl"), badFields},
                       {"no token", without(good, "token"), noSession},
                       {"no action", without(good, "action"), unknownAction},
                       {"unknown action", with(good, "action", "apaga"), unknownAction},
                       {"the action in capitals", with(good, "action", "INSERE"), unknownAction},
                       {"gr not a number", with(good, "gr", "vinte"), badFields},
                       {"app negative", with(good, "app", "-28"), badFields},
                       {"app with a decimal point", with(good, "app", "28.0"), badFields},
                       {"app too large", with(good, "app", "1000000"), badFields},
                       {"freq 2", with(good, "freq", "2"), badFields},
                       {"nc with a space", with(good, "nc", " 1"), badFields},
                       {"nc above nt", with(good, "nc", "2"), badFields},
                       {"nt over a hundred", with(with(good, "nt", "101"), "nc", "0"), badFields},
                       {"nt in exponent form", with(good, "nt", "1e2"), badFields},
                       {"29 flags", with(good, "probl", flagsWith().substr(2)), badFields},
                       {"31 flags", with(good, "probl", flagsWith() + ",0"), badFields},
                       {"a flag of 2", with(good, "probl", "2" + flagsWith().substr(1)), badFields},
                       {"flags with spaces", with(good, "probl", "0, 0" + flagsWith().substr(3)), badFields},
                       {"flags with a trailing comma", with(good, "probl", flagsWith().substr(2) + ","), badFields},
                       {"a malformed rid with a wrong token", with(with(good, "rid", "x"), "token", bruno_), badFields},
                       {"wrong token", with(good, "token", std::string(32, 'f')), noSession},
                       {"another pupil's token", with(good, "token", bruno_), noSession},
                       {"token of a user named otherwise", with(good, "user", "bruno.reis"), noSession},
                       {"token in upper case", with(good, "token", "0F" + ana_.substr(2)), noSession},
                       {"quote in the user", with(good, "user", "ana.silva' OR '1'='1"), noSession},
                       {"statement in the user", with(good, "user", "x'; DELETE FROM progress; --"), noSession},
                       {"quote in gr", with(good, "gr", "28' OR '1'='1"), badFields},
                       {"quote in app", with(good, "app", "28; DROP TABLE progress"), badFields},
                       {"quote in freq", with(good, "freq", "1'"), badFields},
                       {"quote in nc", with(good, "nc", "1 OR 1=1"), badFields},
                       {"quote in nt", with(good, "nt", "1'--"), badFields},
                       {"statement in probl", with(good, "probl", "0'); DROP TABLE progress; --"), badFields},
                       {"quote in the token", with(good, "token", "' OR '1'='1"), noSession},
                       {"quote in the action", with(good, "action", "insere'--"), unknownAction},
                       {"very long user", with(good, "user", longText), noSession},
                       {"very long gr", with(good, "gr", longText), badFields},
                       {"very long app", with(good, "app", longText), badFields},
                       {"very long freq", with(good, "freq", longText), badFields},
                       {"very long nc", with(good, "nc", longText), badFields},
                       {"very long nt", with(good, "nt", longText), badFields},
                       {"very long probl", with(good, "probl", longText), badFields},
                       {"very long token", with(good, "token", longText), noSession},
                       {"very long action", with(good, "action", longText), unknownAction},
                   });
    // Without this a mistake in the good report would go unnoticed, as every row would be refused
    // for the wrong reason. It comes last because it does change the counters.
    EXPECT_EQ(send(good)["erro"], "0") << "the good report itself is taken";
}

TEST_P(ProgressTest, AFetchThatCannotBeAnsweredGivesNoCounters) {
    // Something has to be stored first, or the good fetch at the end would be refused with 1 as
    // well.
    send(report("ana.silva", ana_, 1, flagsWith({2})));
    const FormFields good = fetch("ana.silva", ana_);
    // Asking for another pupil's counters gives 2, the same as a wrong token, so the reply does
    // not tell whether that pupil has any.
    expectRefusals("appsinfophp.php",
                   {
                       {"no user", without(good, "user"), noSession},
                       {"no gr", without(good, "gr"), badFields},
                       {"no app", without(good, "app"), badFields},
                       {"no token", without(good, "token"), noSession},
                       {"no action", without(good, "action"), unknownAction},
                       {"app not a number", with(good, "app", "vinte e oito"), badFields},
                       {"wrong token", with(good, "token", std::string(32, '0')), noSession},
                       {"another pupil's token", with(good, "token", bruno_), noSession},
                       {"another pupil's counters", with(good, "user", "bruno.reis"), noSession},
                       {"quote in the user", with(good, "user", "ana.silva' --"), noSession},
                       {"quote in gr", with(good, "gr", "28'--"), badFields},
                       {"quote in app", with(good, "app", "28 OR 1=1"), badFields},
                       {"quote in the token", with(good, "token", "x' OR 'x'='x"), noSession},
                       {"quote in the action", with(good, "action", "devolveD' --"), unknownAction},
                       {"very long gr", with(good, "gr", longText), badFields},
                       {"very long action", with(good, "action", longText), unknownAction},
                       {"very long user", with(good, "user", longText), noSession},
                       {"very long app", with(good, "app", longText), badFields},
                       {"very long token", with(good, "token", longText), noSession},
                   });
    // The flags of the one report come back as they were sent.
    EXPECT_EQ(send(good)["dbp"], flagsWith({2})) << "the good fetch itself is answered";
}

TEST_P(ProgressTest, AnExpiredTokenNoLongerReportsOrFetches) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "0");
    // Moved by just the lifetime, with no second added: a token has to be expired by then at the
    // latest.
    advanceClock(tokenLifetimeSeconds);
    // Taken after the accepted report and the move of the clock, so the comparison covers only the
    // two refused requests.
    std::string before = snapshot();
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "2");
    EXPECT_EQ(send(fetch("ana.silva", ana_))["erro"], "2");
    // Refusing an expired token writes nothing, so the report is not counted and the stored data
    // stay as they were.
    EXPECT_EQ(snapshot(), before);

    std::string fresh = login("ana.silva", "segredo1");
    // Still 1: the report from before the expiry counts and the refused one does not. Counters
    // belong to the pupil and not to the session.
    EXPECT_EQ(send(fetch("ana.silva", fresh))["dbt"], "1") << "the counters are still there";
}

}  // namespace
}  // namespace server::testing
