// Answer reports ("insere") and the fetch of the counters ("devolveD").
#include "server/rules/tokens.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

class ProgressTest : public LoggedInTest {
protected:
    Reply send(const FormFields& fields) { return post("appsinfophp.php", fields); }

    /// `fields` with `name` removed or set to `value`.
    static FormFields without(FormFields fields, const std::string& name) {
        fields.erase(name);
        return fields;
    }
    static FormFields with(FormFields fields, const std::string& name, const std::string& value) {
        fields[name] = value;
        return fields;
    }
};
ON_BOTH_BACKENDS(ProgressTest);

const std::string longText(60000, '1');

TEST_P(ProgressTest, ReportsAddUpAndTheirFlagsOnlyGoUp) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({1}), 1))["erro"], "0");
    EXPECT_EQ(send(report("ana.silva", ana_, 0, flagsWith({2})))["erro"], "0");
    // A device that was offline: its report knows neither question.
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({30})))["erro"], "0");

    Reply reply = send(fetch("ana.silva", ana_));
    ASSERT_TRUE(reply.variables);
    EXPECT_EQ(*reply.variables,
              (FormFields{{"erro", "0"}, {"dbc", "2"}, {"dbt", "3"}, {"dbp", flagsWith({1, 2, 30})}}));
    EXPECT_EQ(send(fetch("bruno.reis", bruno_))["erro"], "1") << "another pupil's counters are apart";
}

TEST_P(ProgressTest, FlagsStoredInAnotherFormGiveWayToAReportsFlags) {
    // Not written by this service, but a pupil whose row holds them still
    // reports: the counters add up and the flags become the report's.
    EXPECT_EQ(send(report("ana.silva", ana_, 1, flagsWith({1})))["erro"], "0");
    for (const std::string& stored : {std::string("1,1,1"), std::string(""), "2" + flagsWith({1}).substr(1)}) {
        SCOPED_TRACE(stored);
        database_->execute("UPDATE progress SET flags = $1", {stored});
        EXPECT_EQ(send(report("ana.silva", ana_, 0, flagsWith({4})))["erro"], "0");
        EXPECT_EQ(send(fetch("ana.silva", ana_))["dbp"], flagsWith({4}));
    }
    EXPECT_EQ(send(fetch("ana.silva", ana_))["dbt"], "4");
}

TEST_P(ProgressTest, EachAppHasItsOwnCounters) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "0");
    EXPECT_EQ(send(with(report("ana.silva", ana_, 0), "app", "29"))["erro"], "0");
    EXPECT_EQ(send(with(report("ana.silva", ana_, 0), "gr", "27"))["erro"], "0");

    Reply app28 = send(fetch("ana.silva", ana_));
    EXPECT_EQ(app28["dbc"], "1");
    EXPECT_EQ(app28["dbt"], "1");
    Reply app29 = send(with(fetch("ana.silva", ana_), "app", "29"));
    EXPECT_EQ(app29["dbc"], "0");
    EXPECT_EQ(app29["dbt"], "1");
    EXPECT_NE(send(with(fetch("ana.silva", ana_), "app", "30"))["erro"], "0");
}

TEST_P(ProgressTest, AFetchWithoutCountersIsNotASuccess) {
    Reply reply = send(fetch("ana.silva", ana_));
    ASSERT_TRUE(reply.variables);
    EXPECT_EQ(*reply.variables, (FormFields{{"erro", "1"}}));
}

TEST_P(ProgressTest, TheFirstReportOfARunCountsARun) {
    send(report("ana.silva", ana_, 1, flagsWith(), 1));
    send(report("ana.silva", ana_, 1, flagsWith(), 0));
    send(report("ana.silva", ana_, 1, flagsWith(), 1));
    auto account = storage_->findPupil("ana.silva");
    auto counters = storage_->counters(account->id, 28, 28);
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->runs, 2);
    EXPECT_EQ(counters->answers, 3);
}

TEST_P(ProgressTest, AReportThatCannotBeTakenIsRefusedWithoutEffect) {
    const FormFields good = report("ana.silva", ana_, 1, flagsWith({1}), 1);
    struct Case {
        const char* what;
        FormFields fields;
    } cases[] = {
        {"no user", without(good, "user")},
        {"no gr", without(good, "gr")},
        {"no app", without(good, "app")},
        {"no freq", without(good, "freq")},
        {"no nc", without(good, "nc")},
        {"no nt", without(good, "nt")},
        {"no probl", without(good, "probl")},
        {"no token", without(good, "token")},
        {"no action", without(good, "action")},
        {"unknown action", with(good, "action", "apaga")},
        {"gr not a number", with(good, "gr", "vinte")},
        {"app negative", with(good, "app", "-28")},
        {"app with a decimal point", with(good, "app", "28.0")},
        {"app too large", with(good, "app", "1000000")},
        {"freq 2", with(good, "freq", "2")},
        {"nc with a space", with(good, "nc", " 1")},
        {"nc above nt", with(good, "nc", "2")},
        {"nt over a hundred", with(with(good, "nt", "101"), "nc", "0")},
        {"nt in exponent form", with(good, "nt", "1e2")},
        {"29 flags", with(good, "probl", flagsWith().substr(2))},
        {"31 flags", with(good, "probl", flagsWith() + ",0")},
        {"a flag of 2", with(good, "probl", "2" + flagsWith().substr(1))},
        {"flags with spaces", with(good, "probl", "0, 0" + flagsWith().substr(3))},
        {"flags with a trailing comma", with(good, "probl", flagsWith().substr(2) + ",")},
        {"wrong token", with(good, "token", std::string(32, 'f'))},
        {"another pupil's token", with(good, "token", bruno_)},
        {"token of a user named otherwise", with(good, "user", "bruno.reis")},
        {"quote in the user", with(good, "user", "ana.silva' OR '1'='1")},
        {"statement in the user", with(good, "user", "x'; DELETE FROM progress; --")},
        {"quote in gr", with(good, "gr", "28' OR '1'='1")},
        {"quote in app", with(good, "app", "28; DROP TABLE progress")},
        {"quote in freq", with(good, "freq", "1'")},
        {"quote in nc", with(good, "nc", "1 OR 1=1")},
        {"quote in nt", with(good, "nt", "1'--")},
        {"statement in probl", with(good, "probl", "0'); DROP TABLE progress; --")},
        {"quote in the token", with(good, "token", "' OR '1'='1")},
        {"quote in the action", with(good, "action", "insere'--")},
        {"very long user", with(good, "user", longText)},
        {"very long gr", with(good, "gr", longText)},
        {"very long app", with(good, "app", longText)},
        {"very long freq", with(good, "freq", longText)},
        {"very long nc", with(good, "nc", longText)},
        {"very long nt", with(good, "nt", longText)},
        {"very long probl", with(good, "probl", longText)},
        {"very long token", with(good, "token", longText)},
        {"very long action", with(good, "action", longText)},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = send(c.fields);
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply["erro"], "0");
        EXPECT_NE(reply["erro"], "<missing>");
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(send(good)["erro"], "0") << "the good report itself is taken";
}

TEST_P(ProgressTest, AFetchThatCannotBeAnsweredGivesNoCounters) {
    send(report("ana.silva", ana_, 1, flagsWith({2})));
    const FormFields good = fetch("ana.silva", ana_);
    struct Case {
        const char* what;
        FormFields fields;
    } cases[] = {
        {"no user", without(good, "user")},
        {"no gr", without(good, "gr")},
        {"no app", without(good, "app")},
        {"no token", without(good, "token")},
        {"no action", without(good, "action")},
        {"app not a number", with(good, "app", "vinte e oito")},
        {"wrong token", with(good, "token", std::string(32, '0'))},
        {"another pupil's token", with(good, "token", bruno_)},
        {"another pupil's counters", with(good, "user", "bruno.reis")},
        {"quote in the user", with(good, "user", "ana.silva' --")},
        {"quote in gr", with(good, "gr", "28'--")},
        {"quote in app", with(good, "app", "28 OR 1=1")},
        {"quote in the token", with(good, "token", "x' OR 'x'='x")},
        {"quote in the action", with(good, "action", "devolveD' --")},
        {"very long gr", with(good, "gr", longText)},
        {"very long action", with(good, "action", longText)},
        {"very long user", with(good, "user", longText)},
        {"very long app", with(good, "app", longText)},
        {"very long token", with(good, "token", longText)},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = send(c.fields);
        EXPECT_EQ(reply.status, 200);
        ASSERT_TRUE(reply.variables);
        EXPECT_NE(reply["erro"], "0");
        EXPECT_EQ(reply.variables->count("dbc") + reply.variables->count("dbp") + reply.variables->count("dbt"), 0u);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ProgressTest, AnExpiredTokenNoLongerReportsOrFetches) {
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "0");
    advanceClock(tokenLifetimeSeconds);
    std::string before = snapshot();
    EXPECT_EQ(send(report("ana.silva", ana_, 1))["erro"], "2");
    EXPECT_EQ(send(fetch("ana.silva", ana_))["erro"], "2");
    EXPECT_EQ(snapshot(), before);

    std::string fresh = login("ana.silva", "segredo1");
    EXPECT_EQ(send(fetch("ana.silva", fresh))["dbt"], "1") << "the counters are still there";
}

}  // namespace
}  // namespace server::testing
