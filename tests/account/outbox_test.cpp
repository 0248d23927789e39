// The outbox as a pupil meets it: answers that cannot reach the platform are
// kept on the device, sent in order, one at a time, retried on the stage's
// clock, and delivered as the pupil who gave them; the quiet sign by the
// score bar instead of an error panel; a fetch that counts what is still
// waiting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/outbox_sender.h"
#include "account_app.h"

using accounttest::AccountApp;
using accounttest::flagsWith;
using platform::FormFields;
using platform::RecordedRequest;

namespace {

constexpr const char* document = account::OutboxSender::documentName;
constexpr const char* sign = "liveIndicator.semLigacao";
constexpr std::int64_t day = 24 * 3600;
const std::string otherToken = "fedcba9876543210fedcba9876543210";

/// A pending report of Ana's as the outbox's document holds it.
std::string keptEntry(const std::string& rid, std::int64_t made) {
    return R"({"rid":")" + rid + R"(","made":)" + std::to_string(made) +
           R"(,"fields":{"user":"ana.silva","gr":"28","app":"28","freq":"0","nc":"1","nt":"1",)"
           R"("probl":"0","action":"insere","token":"0123456789abcdef0123456789abcdef"}})";
}

/// One device (its store and its documents) and the runs of the app on it.
struct Outbox : ::testing::Test {
    platform::MemoryStore store;
    platform::MemoryDocuments documents;
    std::unique_ptr<AccountApp> app = std::make_unique<AccountApp>(store, documents);

    void SetUp() override {
        ASSERT_TRUE(app->started);
        app->toMenu();
    }
    /// Ends this run (as closing the app or killing it would: what the
    /// document holds is all that is left) and starts the next.
    void nextRun() {
        app.reset();
        app = std::make_unique<AccountApp>(store, documents);
        ASSERT_TRUE(app->started);
    }
    const account::Outbox& kept() { return app->login().outbox().outbox(); }
    /// Ana logged in, her fetch answered "no counters yet".
    void logInAna() { app->logIn(); }
    /// Rui logged in, his fetch answered "no counters yet"; the other
    /// requests made meanwhile.
    std::vector<RecordedRequest> logInRui() {
        app->reply(app->submitLogin("rui.costa", "segredo2", false),
                   "onome=Rui+Costa&aescola=E&codEscola=V&cturma=5A-26&token=" + otherToken);
        std::vector<RecordedRequest> others;
        for (const auto& r : app->requests()) {
            if (r.fields.at("action") == "devolveD") app->reply(r, "erro=1");
            else others.push_back(r);
        }
        return others;
    }
    bool signShown() { return app->at(sign).visible(); }
    /// Answers reported one after the other, right (true) or wrong.
    void answer(std::initializer_list<bool> verdicts) {
        for (bool right : verdicts) app->shell().reportAnswer(wire::level1Exercise(1), right);
    }
    /// The next request, which must be a report.
    RecordedRequest report() {
        RecordedRequest r = app->request();
        EXPECT_EQ(r.fields.count("rid"), 1u);
        EXPECT_EQ(r.fields.at("action"), "insere");
        return r;
    }
    /// The pending reports as the document holds them.
    nlohmann::json documentPending() {
        auto text = documents.read(document);
        EXPECT_EQ(text.found, platform::DocumentText::Found::Text);
        return nlohmann::json::parse(text.text)["pending"];
    }
};

}  // namespace

TEST_F(Outbox, AReportIsKeptBeforeItIsSentAndLeavesOnceAcknowledged) {
    logInAna();
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    auto pending = documentPending();
    ASSERT_EQ(pending.size(), 1u);
    auto sent = report();
    EXPECT_EQ(pending[0]["rid"], sent.fields.at("rid"));
    EXPECT_EQ(pending[0]["fields"]["token"], accounttest::token);
    EXPECT_EQ(pending[0]["fields"]["nc"], "1");
    EXPECT_TRUE(pending[0]["made"].is_number_integer());
    app->reply(sent, "erro=0");
    EXPECT_EQ(kept().pending(), 0u);
    // The acknowledgement is written a moment later, with any that follow
    // it: lost, it would only send the report once more.
    EXPECT_EQ(documentPending().size(), 1u);
    app->advance(1);
    EXPECT_TRUE(documentPending().empty());

    // One acknowledged just before the app ends is written as it ends, so
    // that the next run neither sends nor counts it again.
    app->shell().reportAnswer(wire::level1Exercise(1), false);
    app->reply(report(), "erro=0");
    nextRun();
    EXPECT_TRUE(documentPending().empty());
    EXPECT_TRUE(app->requests().empty());
}

TEST_F(Outbox, AFailedReportShowsTheQuietSignAndIsSentAgainWithItsOwnId) {
    logInAna();
    app->click("nivel1");
    app->advance(3);
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    auto first = report();
    app->fail(first);
    EXPECT_FALSE(app->shown("mensagens")) << "no panel to close";
    ASSERT_TRUE(app->shown(sign));
    EXPECT_EQ(app->text(std::string(sign) + ".msg"), "Sem ligação — as respostas ficam guardadas");
    EXPECT_EQ(app->fields().globalScore, 1) << "the local counters stay";
    EXPECT_EQ(app->fields().globalTotal, 1);
    EXPECT_FALSE(app->at(sign).mouseEnabled()) << "it never stands in a pupil's way";

    // It stands by the bar, at full size: beside an activity above the bar,
    // clear of the house button; on the menu under the small bar.
    // (The bar's frame is 26 high, centred on the bar's origin.)
    auto shownAt = [&] { return app->at(sign).stageBounds(); };
    auto& bar = app->at("liveIndicator");
    EXPECT_LE(shownAt().x + shownAt().width, app->at("retmenu").stageBounds().x);
    EXPECT_LE(shownAt().y + shownAt().height, bar.y() - 13);
    EXPECT_GE(shownAt().y, 0);
    EXPECT_NEAR(shownAt().height, 54, 1);
    app->click("retmenu");
    ASSERT_TRUE(app->shown(sign));
    EXPECT_GE(shownAt().y, bar.y() + 13 * bar.scaleY());
    EXPECT_LE(shownAt().x + shownAt().width, 1024);
    EXPECT_NEAR(shownAt().height, 54, 1);

    app->advance(2.5);  // the first backoff is at most 2.4 s
    auto again = report();
    EXPECT_EQ(again.fields.at("rid"), first.fields.at("rid"));
    EXPECT_EQ(again.fields, first.fields);
    EXPECT_TRUE(signShown()) << "still not through while it tries again";
    app->reply(again, "erro=0");
    EXPECT_FALSE(signShown());
    EXPECT_EQ(kept().pending(), 0u);
}

TEST_F(Outbox, TheBackoffDoublesUpToFiveMinutesOnTheStageClock) {
    logInAna();
    app->shell().reportAnswer(wire::level1Exercise(1), false);
    auto sent = report();
    double step = 2;
    for (int failure = 1; failure <= 10; ++failure, step = std::min(step * 2, 300.0)) {
        SCOPED_TRACE("failure " + std::to_string(failure));
        app->fail(sent);
        app->advance(0.8 * step - 0.05);
        EXPECT_TRUE(app->requests().empty()) << "not before 80 % of " << step << " s";
        app->advance(std::min(1.2 * step, 300.0) - 0.8 * step + 0.1);
        sent = report();
    }
    app->reply(sent, "erro=0");
    EXPECT_EQ(kept().pending(), 0u);
}

TEST_F(Outbox, EachPupilsReportsGoInOrderOneAtATimeAsThatPupil) {
    logInAna();
    app->shell().globalProblems()[0] = 1;
    answer({true, false});
    auto anaFirst = report();
    EXPECT_TRUE(app->requests().empty()) << "the second waits for the first";
    app->fail(anaFirst);

    // Ana leaves; Rui logs in on the same device and answers. His login's
    // reply reached the platform: Ana's queue tries again at once, still as
    // Ana, while Rui's report goes out beside it.
    app->click("subBT.logout");
    auto others = logInRui();
    ASSERT_EQ(others.size(), 1u);
    auto retried = others.front();
    EXPECT_EQ(retried.fields.at("user"), "ana.silva");
    EXPECT_EQ(retried.fields.at("token"), accounttest::token);
    EXPECT_EQ(retried.fields.at("rid"), anaFirst.fields.at("rid"));
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    auto rui = report();
    EXPECT_EQ(rui.fields.at("user"), "rui.costa");
    EXPECT_EQ(rui.fields.at("token"), otherToken);
    EXPECT_EQ(rui.fields.at("probl"), flagsWith()) << "Ana's flags went with her";

    app->reply(retried, "erro=0");
    auto anaSecond = report();
    EXPECT_EQ(anaSecond.fields.at("user"), "ana.silva");
    EXPECT_EQ(anaSecond.fields.at("nc"), "0");
    EXPECT_EQ(anaSecond.fields.at("probl"), flagsWith({1}));
    app->reply(rui, "erro=0");
    app->reply(anaSecond, "erro=0");
    EXPECT_EQ(kept().pending(), 0u);
}

TEST_F(Outbox, ThePlatformsAnswerDecidesWhatBecomesOfAReport) {
    struct Case {
        const char* body;  ///< nullptr: a transport error
        bool resent;       ///< sent again after the longest backoff
        std::size_t dead;
    };
    const Case cases[] = {
        {"erro=0", false, 0},   {"erro=00", false, 0}, {"ok=1", false, 0},        {"", false, 0},
        {"dbc=1", false, 0},    {"erro=3", false, 1},  {"erro=4", false, 1},      {"erro=1", true, 0},
        {"erro=", true, 0},     {"erro=zero", true, 0}, {"<html>", true, 0},      {nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "transport error");
        platform::MemoryStore freshStore;
        platform::MemoryDocuments freshDocuments;
        AccountApp fresh(freshStore, freshDocuments);
        fresh.toMenu();
        fresh.logIn();
        fresh.shell().reportAnswer(wire::level1Exercise(1), true);
        fresh.shell().reportAnswer(wire::level1Exercise(1), false);
        auto first = fresh.request();
        if (c.body) fresh.reply(first, c.body);
        else fresh.fail(first);
        const auto& outbox = fresh.login().outbox().outbox();
        EXPECT_EQ(outbox.dead(), c.dead);
        fresh.advance(c.resent ? 300 : 0);
        auto next = fresh.request();
        EXPECT_EQ(next.fields.at("rid") == first.fields.at("rid"), c.resent);
        EXPECT_EQ(outbox.pending(), c.resent ? 2u : 1u);
        EXPECT_FALSE(fresh.shown("mensagens"));
    }
}

TEST_F(Outbox, AQueueWithoutAValidSessionWaitsForItsPupilsNextLogin) {
    logInAna();
    answer({true, true});
    app->reply(report(), "erro=2");
    app->advance(600);
    EXPECT_TRUE(app->requests().empty()) << "parked, not retried";
    EXPECT_FALSE(signShown()) << "the network is fine";

    // Another pupil's login does not wake it.
    app->click("subBT.logout");
    EXPECT_TRUE(logInRui().empty());

    // Ana's does, and her reports go on with her new token.
    app->click("subBT.logout");
    app->reply(app->submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody(otherToken));
    auto requests = app->requests();
    ASSERT_EQ(requests.size(), 2u) << "the report and the fetch";
    auto resent = requests[0].fields.count("rid") ? requests[0] : requests[1];
    EXPECT_EQ(resent.fields.at("token"), otherToken);
    app->reply(resent, "erro=0");
    EXPECT_EQ(report().fields.at("token"), otherToken);
    for (const auto& pending : documentPending()) EXPECT_EQ(pending["fields"]["token"], otherToken);
}

TEST_F(Outbox, AQueueRefusedForItsOldTokenGoesOnWithTheSessionOfItsPupil) {
    logInAna();
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    auto sent = report();
    // Ana logs out and in again while the report is on its way.
    app->click("subBT.logout");
    app->reply(app->submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody(otherToken));
    app->reply(app->request(), "erro=1");
    app->reply(sent, "erro=2");
    auto resent = report();
    EXPECT_EQ(resent.fields.at("rid"), sent.fields.at("rid"));
    EXPECT_EQ(resent.fields.at("token"), otherToken);
}

TEST_F(Outbox, ReportsLeftByOneRunAreSentAtTheStartOfTheNext) {
    logInAna();
    answer({true, false});
    auto first = report();
    app->fail(first);

    nextRun();
    // Before any login, and before the menu shows: still as Ana.
    auto again = report();
    EXPECT_EQ(again.fields, first.fields);
    app->reply(again, "erro=0");
    auto second = report();
    EXPECT_EQ(second.fields.at("user"), "ana.silva");
    EXPECT_EQ(second.fields.at("nc"), "0");
    app->reply(second, "erro=0");
    EXPECT_EQ(kept().pending(), 0u);
}

TEST_F(Outbox, AFetchAddsThePupilsPendingReportsSoNothingJumpsBack) {
    logInAna();
    app->shell().globalProblems()[1] = 1;
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    app->shell().globalProblems()[2] = 1;
    answer({true, false});
    app->fail(report());

    struct Case {
        const char* fetch;
        int score, total;
        std::vector<int> flagsSet;  ///< question numbers
    };
    const Case cases[] = {
        {"erro=0&dbc=5&dbt=9&dbp=", 7, 12, {2, 3, 4}},  // dbp gets flagsWith({4})
        {"erro=1", 2, 3, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetch);
        nextRun();
        app->toMenu();
        app->requests();  // the first report again
        std::string body = c.fetch;
        if (body.back() == '=') body += flagsWith({4});
        app->reply(app->submitLogin("ana.silva", "segredo1", false), accounttest::loginReplyBody());
        auto requests = app->requests();
        for (const auto& r : requests)
            if (r.fields.at("action") == "devolveD") app->reply(r, body);
        auto fields = app->fields();
        EXPECT_EQ(fields.globalScore, c.score);
        EXPECT_EQ(fields.globalTotal, c.total);
        std::vector<int> flags(30, 0);
        for (int q : c.flagsSet) flags[std::size_t(q - 1)] = 1;
        EXPECT_EQ(fields.globalProblems, flags);
    }

    // Another pupil's fetch counts none of Ana's.
    app->click("subBT.logout");
    logInRui();
    EXPECT_EQ(app->fields().globalTotal, 0);
}

TEST_F(Outbox, ABrokenDocumentIsSetAsideAndWhatCanBeReadOfItGoesOn) {
    app.reset();
    const std::string good = keptEntry("0123456789abcdef0123456789abcdef", std::time(nullptr));
    const std::pair<std::string, std::size_t> cases[] = {
        {"{\"version\": 1, \"pending\": [" + good + ",", 0},  // cut off by a crash of another writer
        {"", 0},
        {"[]", 0},
        {"{\"version\": 2, \"pending\": []}", 0},
        {"{\"version\": 1, \"pending\": [" + good + ", {\"rid\": \"x\"}, 7]}", 1},
        {"{\"version\": 1, \"pending\": [" + good + "," + good + "]}", 1},  // the same id twice
    };
    for (const auto& [text, kept] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        platform::MemoryStore freshStore;
        platform::MemoryDocuments freshDocuments;
        freshDocuments.put(document, text);
        AccountApp fresh(freshStore, freshDocuments);
        ASSERT_TRUE(fresh.started);
        ASSERT_EQ(freshDocuments.setAsideTexts().size(), 1u);
        EXPECT_EQ(freshDocuments.setAsideTexts().begin()->second, text);
        EXPECT_EQ(fresh.login().outbox().outbox().pending(), kept);
        EXPECT_EQ(fresh.requests().size(), kept);
        auto rewritten = freshDocuments.read(document);
        EXPECT_EQ(rewritten.found, platform::DocumentText::Found::Text) << "a fresh outbox is begun";
    }
}

TEST_F(Outbox, AReportOlderThanThePlatformKeepsIdsIsSetAsideNotSent) {
    // The device was left in a cupboard for more than 400 days.
    app.reset();
    std::int64_t now = std::time(nullptr);
    documents.put(document, "{\"version\": 1, \"pending\": [" + keptEntry(std::string(32, 'a'), now - 401 * day) +
                                ", " + keptEntry(std::string(32, 'b'), now - 399 * day) + "]}");
    nextRun();
    EXPECT_EQ(kept().dead(), 1u);
    EXPECT_EQ(kept().deadLetters().front().reason, "expired");
    EXPECT_EQ(kept().deadLetters().front().report.fields.count("token"), 0u) << "a dead letter keeps no secret";
    EXPECT_EQ(report().fields.at("rid"), std::string(32, 'b'));
}

TEST_F(Outbox, AWriteThatFailsKeepsTheReportsInMemoryAndTriesAgain) {
    logInAna();
    documents.setWriteFails(true);
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    auto sent = report();
    EXPECT_EQ(kept().pending(), 1u);
    documents.setWriteFails(false);
    app->shell().reportAnswer(wire::level1Exercise(1), false);
    EXPECT_EQ(documentPending().size(), 2u);
    app->reply(sent, "erro=0");
    app->advance(1);
    EXPECT_EQ(documentPending().size(), 1u);
}

TEST_F(Outbox, AnswersTheDeviceRefusedToKeepAreWrittenOnceItTakesThemAgainWithoutAFurtherAnswer) {
    logInAna();
    app->click("nivel1");
    app->advance(3);
    // A full disk: the next twelve writes are refused. The platform is out
    // of reach too, so nothing is acknowledged meanwhile.
    documents.refuseNextWrites(12);
    for (int n = 0; n < 10; ++n) {
        app->shell().reportAnswer(wire::level1Exercise(1), n % 3 != 0);
        for (const auto& r : app->requests()) app->fail(r);
    }
    ASSERT_TRUE(signShown());
    EXPECT_EQ(app->text(std::string(sign) + ".msg"), "Não foi possível guardar as respostas neste computador");
    EXPECT_EQ(kept().pending(), 10u) << "kept in memory meanwhile";

    // The writes are tried again every few seconds on the stage's clock,
    // until the disk takes one.
    int writesBefore = documents.writeCount();
    app->advance(3.1);
    app->advance(3.1);
    EXPECT_EQ(documents.writeCount(), writesBefore + 2);
    EXPECT_EQ(app->text(std::string(sign) + ".msg"), "Não foi possível guardar as respostas neste computador");
    app->advance(3.1);
    EXPECT_EQ(documentPending().size(), 10u);
    EXPECT_TRUE(signShown()) << "still waiting for the platform";
    EXPECT_EQ(app->text(std::string(sign) + ".msg"), "Sem ligação — as respostas ficam guardadas");
    app->advance(30);
    EXPECT_EQ(documents.writeCount(), writesBefore + 3) << "no write once one has succeeded";

    // Killed now, the next run delivers all ten, in order, each once.
    nextRun();
    app->advance(0);
    std::set<std::string> rids;
    int right = 0;
    for (int n = 0; n < 10; ++n) {
        app->advance(0.1);
        std::vector<RecordedRequest> sent;
        for (const auto& r : app->requests())
            if (r.fields.at("action") == "insere") sent.push_back(r);
        ASSERT_EQ(sent.size(), 1u) << "report " << n;
        rids.insert(sent[0].fields.at("rid"));
        right += sent[0].fields.at("nc") == "1";
        app->reply(sent[0], "erro=0");
    }
    EXPECT_EQ(rids.size(), 10u);
    EXPECT_EQ(right, 6);
    EXPECT_EQ(kept().pending(), 0u);
}

TEST_F(Outbox, AnOutboxThatNeverWroteShowsNoSignWhenNothingIsPending) {
    logInAna();
    documents.refuseNextWrites(1);
    app->shell().reportAnswer(wire::level1Exercise(1), true);
    EXPECT_TRUE(signShown()) << "the one report is only in memory";
    app->reply(report(), "erro=0");
    EXPECT_FALSE(signShown()) << "nothing is left to lose";
    app->advance(3.1);
    EXPECT_TRUE(documentPending().empty());
}
