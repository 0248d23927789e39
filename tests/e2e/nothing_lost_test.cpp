// No answer is ever lost, and none counts twice: a pupil works through a
// lesson of level 1 and level 3 against the real service, through a proxy
// that refuses connections for a while and then loses, delays and cuts the
// replies of reports the service has stored; once the network is whole
// again, the service's counters and flags are exactly what the answers made
// and the outbox is empty. The second run does the same while the app is
// killed at random moments and started again.
//
// The runs are bounded for CI (well under a minute each); MULTIPLOS_LONG_E2E=1
// deals the faults to every report instead of the first ones.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/fault_proxy.h"
#include "level1/exercise01.h"
#include "level3/answer_key.h"

namespace {

using e2e::App;
using e2e::FaultProxy;
using e2e::json;
namespace fs = std::filesystem;

constexpr const char* user = "tiago.lopes";
constexpr const char* password = "Bola#verde 9";
constexpr int level1Answers = 200;
constexpr int questions = level3::questionCount;

bool longRun() {
    const char* flag = std::getenv("MULTIPLOS_LONG_E2E");
    return flag && *flag && std::string(flag) != "0";
}

/// What the pupil's answers made, as the app's own counters showed them.
struct Tally {
    int answers = 0;
    int right = 0;
    int firsts = 0;  ///< answers that were the first of their run
};

/// The lesson: where the pupil is, and what is still to do.
struct Progress {
    enum class Place { Menu, Level1, Level3 } place = Place::Menu;
    int level1Done = 0;
    int nextQuestion = 1;
    bool loggedOutAndIn = false;
};

class NothingLost : public e2e::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(platform_->registerPupil(user, password, "tiago@escola.pt"));
        proxy_ = std::make_unique<FaultProxy>(platform_->port(), 16, 1.5);
        ASSERT_FALSE(proxy_->url().empty());
    }

    /// A run of the app through the proxy, with a one-second time-out.
    void startApp() {
        app_ = std::make_unique<App>(proxy_->url(), device_.path, 5 + runs_++, 1);
        // What the last run left in the outbox file, read back at start.
        if (app_->send({{"cmd", "outbox"}})["pending"].get<int>() > 0) ++startsWithReportsKept_;
        app_->advance(0);  // the re-login, and the reports kept by the last run
        app_->advance(10);
        if (app_->shell()["globalCodUser"] != user) app_->logIn(user, password, true);
        ASSERT_EQ(app_->shell()["globalCodUser"], user);
        app_->advance(0);  // the fetch
        baseline_ = app_->shell();
    }

    /// Counts what the last action reported, from the shell's counters.
    void counted(bool expectAnswer) {
        json now = app_->shell();
        int total = now["globalTotal"].get<int>() - baseline_["globalTotal"].get<int>();
        int right = now["globalScore"].get<int>() - baseline_["globalScore"].get<int>();
        EXPECT_EQ(total, expectAnswer ? 1 : 0);
        tally_.answers += total;
        tally_.right += right;
        if (total && baseline_["globalFreq"] == 0) ++tally_.firsts;
        baseline_ = now;
        if (afterAnswer_) afterAnswer_();
    }

    void goTo(Progress::Place place) {
        if (place == progress_.place) return;
        if (progress_.place != Progress::Place::Menu) {
            app_->click("retmenu");
            app_->advance(2);
        }
        if (place == Progress::Place::Level1) app_->click("nivel1");
        if (place == Progress::Place::Level3) app_->click("nivel3");
        if (place != Progress::Place::Menu) app_->advance(3);
        progress_.place = place;
    }

    /// One exercise 1 of level 1: some wrong checks, then a right one; a
    /// second of the pupil's time passes after it.
    void level1Round(int wrongChecks) {
        goTo(Progress::Place::Level1);
        // A new exercise until the type drawn is exercise 1 again.
        do app_->click("qN1.trocarimg");
        while (app_->get("qN1")["frame"] != 1);
        for (int i = 0; i < wrongChecks && progress_.level1Done < level1Answers - 1; ++i) {
            goTo(Progress::Place::Level1);  // again, after a run that ended
            app_->click("qN1.btver");
            counted(true);
            ++progress_.level1Done;
        }
        goTo(Progress::Place::Level1);
        for (int row = 1; row <= 6; ++row) {
            int left = std::stoi(app_->text("qN1.n" + std::to_string(2 * row - 1)));
            int right = std::stoi(app_->text("qN1.n" + std::to_string(2 * row)));
            app_->send({{"cmd", "choose"},
                        {"path", "qN1.cmb" + std::to_string(row)},
                        {"index", level1::rightPosition(left, right)}});
        }
        app_->click("qN1.btver");
        counted(true);
        ++progress_.level1Done;
        app_->advance(1);
    }

    /// The first answer to the next question of level 3 (left empty: wrong).
    void nextQuestion() {
        goTo(Progress::Place::Level3);
        int n = progress_.nextQuestion++;
        app_->send({{"cmd", "choose"}, {"path", "qN3.selQ"}, {"index", n - 1}});
        app_->click("qN3." + level3::question(n).validateButton);
        counted(true);
        app_->advance(1);
    }

    void logOutAndIn() {
        goTo(Progress::Place::Menu);
        app_->click("subBT.logout");
        app_->logIn(user, password, true);
        app_->advance(0);
        ASSERT_EQ(app_->shell()["globalCodUser"], user);
        baseline_ = app_->shell();
        progress_.loggedOutAndIn = true;
    }

    /// The whole lesson.
    void lesson() {
        std::mt19937 draws(7);
        // The network is down for the first answers: every connection refused.
        refusing_ = true;
        proxy_->refuseConnections(true);
        while (progress_.level1Done < 20) {
            level1Round(int(draws() % 4));
        }
        refusing_ = false;
        proxy_->refuseConnections(false);
        // Then it loses, delays and cuts replies.
        proxy_->dealFaults({0.3, 0.1, 0.1}, longRun() ? 100000 : faultyReports_);
        while (progress_.level1Done < level1Answers) {
            level1Round(int(draws() % 5));
        }
        while (progress_.nextQuestion <= questions) {
            if (progress_.nextQuestion == 16 && !progress_.loggedOutAndIn) logOutAndIn();
            nextQuestion();
        }
        goTo(Progress::Place::Menu);
    }

    /// Lets the network through (in the long run, with its faults still) and
    /// waits, on the virtual clock, until the outbox is empty.
    void deliverEverything() {
        proxy_->refuseConnections(false);
        if (!longRun()) proxy_->dealFaults({}, 0);
        for (int i = 0; i < (longRun() ? 5000 : 40) && pending() > 0; ++i) app_->advance(300);
        EXPECT_EQ(pending(), 0);
        EXPECT_EQ(app_->send({{"cmd", "outbox"}})["dead"], 0);
        EXPECT_FALSE(app_->visible("liveIndicator.semLigacao"));
    }
    int pending() { return app_->send({{"cmd", "outbox"}})["pending"].get<int>(); }

    /// The service's counters and flags are exactly what the answers made;
    /// returns how many reports the service acknowledged without counting.
    int expectServiceCountsEachAnswerOnce() {
        auto row = platform_->pupil(user);
        EXPECT_EQ(row["ANSWERS"], std::to_string(tally_.answers));
        EXPECT_EQ(row["RIGHT"], std::to_string(tally_.right));
        EXPECT_EQ(row["RUNS"], std::to_string(tally_.firsts));
        std::string allAnswered = "1";
        for (int i = 1; i < questions; ++i) allAnswered += ",1";
        EXPECT_EQ(row["FLAGS"], allAnswered);

        std::set<std::string> stored;
        int acknowledged = 0;
        for (const auto& report : proxy_->reports()) {
            EXPECT_EQ(report.rid.size(), 32u);
            if (report.erro != "0") continue;
            ++acknowledged;
            stored.insert(report.rid);
        }
        EXPECT_EQ(int(stored.size()), tally_.answers) << "every report stored, with its own id";
        return acknowledged - int(stored.size());
    }

    /// The faults dealt to reports whose sending the service had counted.
    int faultsAfterStoring() {
        int faults = 0;
        for (const auto& report : proxy_->reports())
            if (report.fate != FaultProxy::Fate::Passed && report.erro == "0") ++faults;
        return faults;
    }

    void printFigures(const char* run, int duplicates, int kills, double seconds) {
        int lost = 0, late = 0, cut = 0;
        for (const auto& report : proxy_->reports()) {
            lost += report.fate == FaultProxy::Fate::Lost;
            late += report.fate == FaultProxy::Fate::Late;
            cut += report.fate == FaultProxy::Fate::Cut;
        }
        std::printf("[figures] %s: %d answers (%d right, %d runs), %d reports stored, %zu sendings, "
                    "%d connections refused, %d replies lost, %d late, %d cut, %d duplicates refused by the "
                    "service, %d kills survived (%d starts found reports kept), %.1f s\n",
                    run, tally_.answers, tally_.right, tally_.firsts, tally_.answers, proxy_->reports().size(),
                    proxy_->refused(), lost, late, cut, duplicates, kills, startsWithReportsKept_, seconds);
    }

    std::unique_ptr<FaultProxy> proxy_;
    e2e::TempFolder device_;
    std::unique_ptr<App> app_;
    json baseline_;
    Tally tally_;
    Progress progress_;
    int runs_ = 0;
    int startsWithReportsKept_ = 0;
    int faultyReports_ = 60;
    bool refusing_ = false;  ///< no new run can log in meanwhile
    std::function<void()> afterAnswer_;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

TEST_F(NothingLost, ALessonThroughAFaultyNetworkCountsEveryAnswerOnce) {
    auto start = Clock::now();
    startApp();
    lesson();
    deliverEverything();
    EXPECT_EQ(tally_.answers, level1Answers + questions);
    int duplicates = expectServiceCountsEachAnswerOnce();
    EXPECT_GT(proxy_->refused(), 0);
    EXPECT_GT(faultsAfterStoring(), 0) << "the proxy lost replies of stored reports";
    EXPECT_EQ(duplicates, faultsAfterStoring()) << "each of them sent again and refused as a duplicate";
    printFigures("faulty network", duplicates, 0, secondsSince(start));
}

TEST_F(NothingLost, ALessonWithTheAppKilledAtFiftyRandomMomentsCountsEveryAnswerOnce) {
    auto start = Clock::now();
    faultyReports_ = 30;
    constexpr int kills = 50;
    // The answers after which the app is killed: at once, with the report
    // just kept and on its way, or while replies come in and the outbox is
    // written.
    std::mt19937 draws(11);
    std::set<int> killAt;
    while (int(killAt.size()) < kills) killAt.insert(int(draws() % unsigned(level1Answers + questions)));
    int answer = 0, killed = 0;
    afterAnswer_ = [&] {
        if (!killAt.count(answer++) || refusing_) return;
        if (draws() % 2) {
            app_->sendOnly({{"cmd", "advance"}, {"seconds", 5}});
            std::this_thread::sleep_for(std::chrono::milliseconds(draws() % 300));
        }
        app_->kill();
        ++killed;
        progress_.place = Progress::Place::Menu;
        startApp();
    };
    startApp();
    lesson();
    // The rest of the kills, while the outbox drains.
    while (killed < kills) {
        app_->sendOnly({{"cmd", "advance"}, {"seconds", 300}});
        std::this_thread::sleep_for(std::chrono::milliseconds(draws() % 50));
        app_->kill();
        ++killed;
        startApp();
    }
    deliverEverything();
    EXPECT_EQ(tally_.answers, level1Answers + questions);
    int duplicates = expectServiceCountsEachAnswerOnce();
    EXPECT_GE(duplicates, faultsAfterStoring());
    EXPECT_GT(startsWithReportsKept_, 0) << "some kills came while reports waited";
    printFigures("killed and started again", duplicates, killed, secondsSince(start));
}
