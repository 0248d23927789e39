// One pupil on two devices, each a run of the app with its own data folder,
// against the real service. The tablet goes offline and answers level-3
// questions that the computer, online, answers too and adds to; back
// online, the tablet delivers its older reports. Each device counts a
// question's first answer once in a run, knowing what its last fetch and
// its own answers told it: the test keeps that knowledge beside the app's
// and checks every answer against it. After a fetch a device's flags are
// every question answered anywhere, so no answer counts twice; the
// service's counters and flags are exactly what the answers made.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/fault_proxy.h"
#include "level3/answer_key.h"

namespace {

using e2e::App;
using e2e::FaultProxy;
using e2e::json;
namespace fs = std::filesystem;

constexpr const char* user = "lara.matos";
constexpr const char* password = "Lua#cheia 4";

/// One device: its data folder, where it reaches the service, and its run.
struct Device {
    explicit Device(const char* what) : name(what) {}
    const char* name;
    std::string url;
    e2e::TempFolder folder;
    int seed = 0;
    std::unique_ptr<App> app;
    std::set<int> known;        ///< the questions this run takes as answered
    std::set<int> undelivered;  ///< answered here, not yet at the service
    json baseline;
    bool inLevelThree = false;
};

/// What the answers made, as the devices counted them.
struct Tally {
    int answers = 0;
    int right = 0;
    int runs = 0;
};

class TwoDevices : public e2e::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(platform_->registerPupil(user, password, "lara@escola.pt"));
        // The tablet's network: a proxy that can refuse every connection.
        proxy_ = std::make_unique<FaultProxy>(platform_->port(), 23, 1.5);
        ASSERT_FALSE(proxy_->url().empty());
        computer_.url = platform_->url();
        computer_.seed = 3;
        tablet_.url = proxy_->url();
        tablet_.seed = 30;
    }

    /// A new run of the device, logged in (by the remembered login after
    /// the first), with its fetch answered: its flags are then the
    /// questions the service has and those its own kept reports carry.
    void startRun(Device& d) {
        SCOPED_TRACE(d.name);
        d.app.reset();
        d.app = std::make_unique<App>(d.url, d.folder.path, d.seed++, 10);
        d.app->advance(0);
        d.app->advance(10);
        if (d.app->shell()["globalCodUser"] != user) d.app->logIn(user, password, true);
        ASSERT_EQ(d.app->shell()["globalCodUser"], user);
        d.app->advance(0);
        d.known = delivered_;
        d.known.insert(d.undelivered.begin(), d.undelivered.end());
        EXPECT_EQ(answered(d), d.known) << "the fetch's flags with the kept reports'";
        d.baseline = d.app->shell();
        d.inLevelThree = false;
    }

    /// The questions the device's flags mark as answered.
    static std::set<int> answered(Device& d) {
        std::set<int> flagged;
        auto flags = d.app->shell()["globalProblems"].get<std::vector<int>>();
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i] != 0) flagged.insert(int(i) + 1);
        return flagged;
    }

    /// An answer to question n: right on the questions that are ticked, left
    /// empty (wrong) on the others. It counts only where the run does not
    /// know the question answered.
    void answer(Device& d, int n) {
        SCOPED_TRACE(std::string(d.name) + ", question " + std::to_string(n));
        if (!d.inLevelThree) {
            d.app->click("nivel3");
            d.app->advance(3);
            d.inLevelThree = true;
        }
        const level3::Question& q = level3::question(n);
        d.app->send({{"cmd", "choose"}, {"path", "qN3.selQ"}, {"index", n - 1}});
        bool right = q.kind == level3::Kind::Tick;
        if (right) d.app->click("qN3.assinalaBT" + std::to_string(q.rightOption));
        d.app->click("qN3." + q.validateButton);

        json now = d.app->shell();
        int total = now["globalTotal"].get<int>() - d.baseline["globalTotal"].get<int>();
        int score = now["globalScore"].get<int>() - d.baseline["globalScore"].get<int>();
        bool counts = d.known.count(n) == 0;
        EXPECT_EQ(total, counts ? 1 : 0) << (counts ? "a first answer" : "answered before, as the run knows");
        EXPECT_EQ(score, counts && right ? 1 : 0);
        if (total > 0) {
            tally_.answers += total;
            tally_.right += score;
            if (d.baseline["globalFreq"] == 0) ++tally_.runs;
            d.undelivered.insert(n);
        }
        d.known.insert(n);
        d.baseline = now;
        d.app->advance(1);
    }

    int pending(Device& d) { return d.app->send({{"cmd", "outbox"}})["pending"].get<int>(); }

    /// Waits, on the device's clock, until its outbox is empty.
    void deliver(Device& d) {
        SCOPED_TRACE(d.name);
        for (int i = 0; i < 40 && pending(d) > 0; ++i) d.app->advance(300);
        ASSERT_EQ(pending(d), 0);
        EXPECT_FALSE(d.app->visible("liveIndicator.semLigacao"));
        delivered_.insert(d.undelivered.begin(), d.undelivered.end());
        d.undelivered.clear();
    }

    static std::string flagsOf(const std::set<int>& questions) {
        std::string flags;
        for (int q = 1; q <= level3::questionCount; ++q)
            flags += std::string(q > 1 ? "," : "") + (questions.count(q) ? "1" : "0");
        return flags;
    }

    std::unique_ptr<FaultProxy> proxy_;
    Device computer_{"computer"};
    Device tablet_{"tablet"};
    std::set<int> delivered_;  ///< the questions whose reports the service has
    Tally tally_;
};

}  // namespace

TEST_F(TwoDevices, AnswersOnADeviceThatWasOfflineNeitherUnanswerNorCountTwice) {
    startRun(computer_);
    startRun(tablet_);
    for (int n : {1, 2, 3}) answer(computer_, n);
    deliver(computer_);

    // The tablet, offline, knows nothing of those: its question 3 is a first
    // answer in its run too.
    proxy_->refuseConnections(true);
    for (int n : {3, 4, 5, 11}) answer(tablet_, n);
    tablet_.app->advance(60);
    EXPECT_EQ(pending(tablet_), 4);
    EXPECT_TRUE(tablet_.app->visible("liveIndicator.semLigacao"));

    // Meanwhile the computer answers on.
    for (int n : {7, 8, 12}) answer(computer_, n);
    deliver(computer_);

    // The tablet's reports arrive after the computer's, with flags that
    // know none of the computer's answers.
    proxy_->refuseConnections(false);
    deliver(tablet_);
    EXPECT_EQ(platform_->pupil(user)["FLAGS"], flagsOf(delivered_));

    // Each device's next run fetches every question answered anywhere: the
    // ones answered on the other device no longer count.
    startRun(computer_);
    for (int n : {1, 4, 11, 7, 13}) answer(computer_, n);
    deliver(computer_);
    startRun(tablet_);
    for (int n : {2, 12, 13, 5, 14}) answer(tablet_, n);
    deliver(tablet_);

    auto row = platform_->pupil(user);
    EXPECT_EQ(row["ANSWERS"], std::to_string(tally_.answers));
    EXPECT_EQ(row["RIGHT"], std::to_string(tally_.right));
    EXPECT_EQ(row["RUNS"], std::to_string(tally_.runs));
    EXPECT_EQ(row["FLAGS"], flagsOf({1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14}));
    // 3 on the computer, 4 offline on the tablet, 3 more on the computer,
    // then one new question on each.
    EXPECT_EQ(tally_.answers, 12);
    EXPECT_EQ(tally_.runs, 4);
}
