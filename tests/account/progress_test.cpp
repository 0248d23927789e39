// Reports of a logged-in pupil's answers and the fetch of the counters and
// flags the platform keeps for them.
#include <gtest/gtest.h>

#include <set>

#include "account/kept_report.h"
#include "account_app.h"

using accounttest::AccountApp;
using accounttest::flagsWith;
using platform::FormFields;

namespace {

// `device` must stay declared before `app`: members are built in declaration order and destroyed
// in reverse, so the store exists before the app that is given it and outlives it. Each test
// starts at the menu with nobody logged in.
struct Progress : ::testing::Test {
    platform::MemoryStore device;
    AccountApp app{device};
    void SetUp() override {
        ASSERT_TRUE(app.started);
        app.toMenu();
    }
    /// Logs in and returns the fetch request, not yet answered.
    platform::RecordedRequest logInAndFetch() {
        // The fetch is set off by the login's reply, so the login has to be answered before
        // `request()` can hand over the fetch. A test that keeps the returned request open can
        // choose what happens before its reply arrives.
        app.reply(app.submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
        return app.request();
    }
    double barWidth() {
        auto& barra = app.at("liveIndicator.barra");
        return barra.scaleX() * barra.contentBounds().width;
    }
};

}  // namespace

TEST_F(Progress, TheFetchReplyTakesTheCountersOnlyWhenErroReadsAsZero) {
    // `flagsTaken` stands apart from the counters because a reply can be accepted and still give
    // 0: the row "erro=0" has no counters at all, yet its flags are taken.
    struct Case {
        const char* body;
        int score, total;
        bool flagsTaken;
    };
    const Case cases[] = {
        {"erro=0&dbc=3&dbt=4", 3, 4, true},
        {"erro=00&dbc=3&dbt=4", 3, 4, true},
        {"erro=1&dbc=3&dbt=4", 0, 0, false},
        {"erro=2&dbc=3&dbt=4", 0, 0, false},
        {"erro=&dbc=3&dbt=4", 0, 0, false},   // an empty erro is not 0
        {"dbc=3&dbt=4", 0, 0, false},         // nor is a missing one
        {"erro=zero&dbc=3&dbt=4", 0, 0, false},
        {"erro=0&dbc=tres&dbt=4", 0, 4, true},  // not a number: 0
        {"erro=0", 0, 0, true},
    };
    // Every row gets its own store and app, so no login, counter or flag of one row can reach the
    // next.
    for (const auto& c : cases) {
        platform::MemoryStore store;
        AccountApp fresh(store);
        fresh.toMenu();
        fresh.reply(fresh.submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
        // Question 10 is marked on the device only, with no report made for it. An accepted reply
        // therefore overwrites the mark, and a refused one leaves it, which tells the two outcomes
        // apart.
        fresh.shell().globalProblems()[9] = 1;
        // `flagsWith` takes question numbers counted from 1, while `globalProblems` is indexed
        // from 0: {1, 30} ends up at indices 0 and 29.
        fresh.reply(fresh.request(), std::string(c.body) + "&dbp=" + flagsWith({1, 30}));
        auto fields = fresh.fields();
        EXPECT_EQ(fields.globalScore, c.score) << c.body;
        EXPECT_EQ(fields.globalTotal, c.total) << c.body;
        std::vector<int> expected(30, 0);
        if (c.flagsTaken) expected[0] = expected[29] = 1;
        else expected[9] = 1;  // the flags stay as they were
        EXPECT_EQ(fields.globalProblems, expected) << c.body;
    }
}

TEST_F(Progress, TheBarFollowsTheFetchedCounters) {
    // The widths are whole numbers. With 1 of 1 the bar is 167 wide; 3 of 4 would be 125.25, and
    // 125 is expected. A total of 0 must give an empty bar and not a division by zero.
    const std::pair<const char*, double> cases[] = {
        {"erro=0&dbc=3&dbt=4", 125}, {"erro=0&dbc=1&dbt=1", 167}, {"erro=0&dbc=0&dbt=0", 0}, {"erro=1", 0}};
    for (auto [body, width] : cases) {
        platform::MemoryStore store;
        AccountApp fresh(store);
        fresh.toMenu();
        fresh.logIn(false, body);
        auto& barra = fresh.at("liveIndicator.barra");
        // The width on screen is the content's own width times its horizontal scale, so the check
        // holds whichever of the two the bar changes.
        EXPECT_NEAR(barra.scaleX() * barra.contentBounds().width, width, 1e-9) << body;
    }
}

TEST_F(Progress, FlagsThatAreNotThirtyWholeNumbersAreReadLeniently) {
    // A short list is filled up with zeros, and pieces after the thirtieth are dropped. A piece
    // that is empty or no number counts as 0 but keeps its place: "x,1,,1" sets indices 1 and 3.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"1,1", [] { std::vector<int> v(30, 0); v[0] = v[1] = 1; return v; }()},
        {flagsWith({3}) + ",1,1,1,1,1", [] { std::vector<int> v(30, 0); v[2] = 1; return v; }()},
        {"x,1,,1", [] { std::vector<int> v(30, 0); v[1] = v[3] = 1; return v; }()},
        {"", std::vector<int>(30, 0)},
    };
    for (const auto& [dbp, flags] : cases) {
        platform::MemoryStore store;
        AccountApp fresh(store);
        fresh.toMenu();
        fresh.logIn(false, "erro=0&dbc=1&dbt=2&dbp=" + dbp);
        EXPECT_EQ(fresh.fields().globalProblems, flags) << "dbp=" << dbp;
    }
}

TEST_F(Progress, AFetchReplyForAPupilNoLongerLoggedInIsDropped) {
    auto fetch = logInAndFetch();
    app.click("subBT.logout");
    // The request was made for a login that has since ended. If its reply were taken, the
    // logged-out app would show 5 of 9 and question 4 as answered.
    app.reply(fetch, "erro=0&dbc=5&dbt=9&dbp=" + flagsWith({4}));
    auto fields = app.fields();
    EXPECT_EQ(fields.globalScore, 0);
    EXPECT_EQ(fields.globalTotal, 0);
    EXPECT_EQ(fields.globalProblems, std::vector<int>(30, 0));

    // Nor does it reach another pupil who has logged in meanwhile.
    auto second = logInAndFetch();
    app.click("subBT.logout");
    app.reply(app.submitLogin("rui.costa", "segredo2", false), "onome=Rui&token=abc");
    // Both fetches are now open, the first pupil's and Rui's. Distinct totals, 9 and 2, show which
    // reply was taken.
    auto ruisFetch = app.request();
    app.reply(second, "erro=0&dbc=5&dbt=9");
    EXPECT_EQ(app.fields().globalTotal, 0);
    app.reply(ruisFetch, "erro=0&dbc=1&dbt=2");
    EXPECT_EQ(app.fields().globalTotal, 2);
}

TEST_F(Progress, EveryAnswerOfALoggedInPupilIsReportedWithTheFirstMarkOfTheRun) {
    app.logIn();
    // The flag is set before the report is made because the report carries the flags as they are
    // at that moment: index 4 appears as question 5 in `probl`.
    app.shell().globalProblems()[4] = 1;
    app.shell().reportAnswer(true);
    auto first = app.request();
    // `rfind` with position 0 only tests the start of the text, since the number after `noCache=`
    // differs between requests.
    EXPECT_EQ(first.url.rfind("https://velkaria.test/appsinfophp.php?noCache=", 0), 0u);
    std::string rid = first.fields.at("rid");
    EXPECT_TRUE(account::isRequestId(rid)) << rid;
    // The request id differs from report to report, so its form is checked alone and it is taken
    // out before the remaining fields are compared as a whole.
    first.fields.erase("rid");
    EXPECT_EQ(first.fields, (FormFields{{"user", "ana.silva"}, {"gr", "28"}, {"app", "28"}, {"freq", "1"},
                                        {"nc", "1"}, {"nt", "1"}, {"probl", flagsWith({5})}, {"action", "insere"},
                                        {"token", accounttest::token}}));
    // The next report waits until the platform has the one before.
    app.shell().reportAnswer(false);
    EXPECT_TRUE(app.requests().empty());
    app.reply(first, "erro=0");
    auto second = app.request();
    // `freq` is "1" for the first answer of the run and "0" afterwards. `nc` follows the argument,
    // 1 for true and 0 for false, while `nt` is 1 for both.
    EXPECT_EQ(second.fields.at("freq"), "0");
    EXPECT_EQ(second.fields.at("nc"), "0");
    EXPECT_EQ(second.fields.at("nt"), "1");
    EXPECT_NE(second.fields.at("rid"), rid);
    // An acknowledgement changes no counter.
    app.reply(second, "erro=0&dbc=99");
    // The 1 comes from the app's own count of the one true answer; the 99 in the reply would show
    // here if it were read.
    EXPECT_EQ(app.fields().globalScore, 1);
    EXPECT_EQ(app.login().outbox().outbox().pending(), 0u);
    EXPECT_FALSE(app.shown("mensagens"));
}

TEST_F(Progress, AnAnswerGivenLoggedOutUsesUpTheFirstMark) {
    // Nothing is sent without a login, but the call still spends the mark, so the first report
    // after the login already carries "0".
    app.shell().reportAnswer(true);
    EXPECT_TRUE(app.requests().empty());
    app.logIn();
    app.shell().reportAnswer(true);
    EXPECT_EQ(app.request().fields.at("freq"), "0");
}

TEST_F(Progress, AReportBeforeTheFetchReplyIsSentWithTheFlagsAsTheyStand) {
    auto fetch = logInAndFetch();
    app.shell().reportAnswer(false);
    auto report = app.request();
    EXPECT_EQ(report.fields.at("probl"), flagsWith());
    app.reply(fetch, "erro=0&dbc=2&dbt=3&dbp=" + flagsWith({7}));
    // The reply brings 3, and the one report still open adds 1, which makes 4.
    EXPECT_EQ(app.fields().globalTotal, 4) << "the report is not acknowledged yet: it counts on top";
}

TEST_F(Progress, ATransportErrorOfTheFetchShowsTheMessagePanelWhichCloses) {
    app.fail(logInAndFetch());
    EXPECT_TRUE(app.shown("mensagens"));
    EXPECT_EQ(app.text("mensagens.msg"), "Ocorreu um erro. Feche esta janela e tente de novo.");
    EXPECT_EQ(app.fields().globalScore, 0);
    // Taking the sounds played so far empties the list, so the last check sees the closing click
    // alone.
    app.sound.takePlayed();
    app.click("mensagens.btfechar");
    EXPECT_FALSE(app.shown("mensagens"));
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
}

TEST_F(Progress, NoCacheIsAFreshMultipleOf900ForEveryRequest) {
    app.logIn();
    std::set<std::string> values;
    for (int i = 0; i < 40; ++i) app.shell().reportAnswer(i % 2 == 1);
    std::vector<platform::RecordedRequest> sent;
    // Only one report is out at a time, so each acknowledgement releases the next. The loop ends
    // once a round finds no new request.
    for (auto next = app.requests(); !next.empty(); next = app.requests()) {
        for (const auto& r : next) app.reply(r, "erro=0");
        sent.insert(sent.end(), next.begin(), next.end());
    }
    EXPECT_EQ(sent.size(), 40u);
    for (const auto& r : sent) {
        auto at = r.url.find("?noCache=");
        ASSERT_NE(at, std::string::npos) << r.url;
        // The 9 is the length of "?noCache=".
        std::string value = r.url.substr(at + 9);
        long n = std::stol(value);
        EXPECT_EQ(n % 900, 0) << value;
        EXPECT_GE(n, 900);
        EXPECT_LE(n, 9999L * 900);
        // Writing the number back catches what `stol` would let pass, such as leading zeros or
        // trailing characters: "0900" would come back as "900".
        EXPECT_EQ(std::to_string(n), value) << "a plain whole number";
        values.insert(value);
    }
    // Repeats are allowed, because the values are limited to 9999 multiples; asking for 40
    // different ones could fail by chance.
    EXPECT_GT(values.size(), 30u) << "drawn afresh";
}

TEST_F(Progress, AReportAcknowledgedWhileTheFetchIsUnderWayKeepsItsFlags) {
    platform::MemoryStore store;
    // This `app` hides the fixture's member of the same name for the rest of the test.
    AccountApp app(store);
    app.toMenu();
    app.reply(app.submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
    auto fetch = app.request();
    ASSERT_EQ(fetch.fields.at("action"), "devolveD");
    // Question 10 is answered and its report reaches the platform before the
    // fetch's reply, which the platform computed without it.
    app.shell().globalProblems()[9] = 1;
    app.shell().reportAnswer(true);
    auto report = app.request();
    ASSERT_EQ(report.fields.at("action"), "insere");
    app.reply(report, "erro=0");
    app.reply(fetch, "erro=0&dbc=3&dbt=4&dbp=" + flagsWith({1}));
    EXPECT_EQ(app.fields().globalProblems.at(9), 1) << "the answered question stays answered";
    EXPECT_EQ(app.fields().globalProblems.at(0), 1) << "the platform's flags are taken";
    // The next report carries both.
    app.shell().reportAnswer(false);
    EXPECT_EQ(app.request().fields.at("probl"), flagsWith({1, 10}));
}

TEST_F(Progress, AReportKeptFromBeforeTheFetchAndAcknowledgedBeforeItsReplyKeepsItsFlags) {
    // The last run was killed just after question 16's first answer: its
    // report is still kept when this run logs in again, goes out beside the
    // fetch and is acknowledged before the fetch's reply, which the
    // platform computed without it.
    platform::MemoryStore store;
    platform::MemoryDocuments documents;
    {
        // The block ends this app with its report unanswered, which stands for the killed run.
        // `store` and `documents` live outside it and carry the login data and the kept report
        // over to the next app.
        AccountApp first(store, documents);
        first.toMenu();
        first.reply(first.submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
        // With "erro=1" the fetch is finished without touching counters or flags, so the next
        // request can only be the report.
        first.reply(first.request(), "erro=1");
        first.shell().globalProblems()[15] = 1;
        first.shell().reportAnswer(true);
    }
    AccountApp app(store, documents);
    // The report is taken out before the login, so that the later `request()` calls find the
    // login's and the fetch's requests alone.
    auto report = app.request();  // sent again at the start
    ASSERT_EQ(report.fields.at("action"), "insere");
    app.toMenu();
    app.reply(app.submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
    auto fetch = app.request();
    ASSERT_EQ(fetch.fields.at("action"), "devolveD");
    app.reply(report, "erro=0");
    app.reply(fetch, "erro=0&dbc=0&dbt=0&dbp=" + flagsWith({}));
    EXPECT_EQ(app.fields().globalProblems.at(15), 1) << "question 16 stays answered";
    // So a second answer to it is no first answer: nothing is reported.
    app.shell().reportFirstAnswer(15, true);
    EXPECT_TRUE(app.requests().empty());
}
