// Three instances of the real executable through PgBouncer on a throwaway
// cluster (three PostgreSQL nodes under Patroni, one of them the primary's
// synchronous standby, HAProxy leading to the primary), with 64 reporters
// that do what the app's outbox does: a report without an acknowledgement
// is sent again with its own request id until one is given. During the
// load the primary's node is lost as a machine dies (its Patroni and its
// PostgreSQL killed together with SIGKILL), Patroni promotes the standby,
// the lost node is started again and comes back as a standby, and then a
// planned switchover moves the primary once more. Every step waits on what
// Patroni reports, within a generous deadline. Afterwards every
// acknowledged report is stored exactly once, and the counters are the sum
// of them: no acknowledgement was given for a commit that the standby did
// not have. The closing lines give the time from the loss to the first
// report acknowledged by the new primary, and the reports a second in each
// phase.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>

#include "http_client.h"
#include "outbox_reporters.h"
#include "server/storage/database_choice.h"
#include "server/storage/postgres/postgres_connection.h"
#include "server_process.h"
#include "throwaway_cluster.h"

namespace server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int instanceCount = 3;
constexpr int reporterCount = 64;
/// What each phase of load adds before the next step is taken.
constexpr int reportsPerPhase = 2000;

/// When a reporter's reports were acknowledged or refused.
struct Timings {
    std::vector<Clock::time_point> sentAt;      ///< of each acknowledged report's last sending
    std::vector<Clock::time_point> answeredAt;  ///< when its acknowledgement came
    std::vector<Clock::time_point> refusedAt;   ///< each 503
    std::vector<Clock::time_point> timedOutAt;  ///< each request without a reply in time
};

bool has(const std::vector<std::string>& nodes, const std::string& node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

class FailoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instances, started below, inherit where the password is.
        setenv("PGPASSFILE", cluster_.pgpassFile().c_str(), 1);
        database_ = {"--database", cluster_.direct(), "--database-pooler", cluster_.pooler()};
        DatabaseChoice choice;
        ASSERT_EQ(choice.take(database_[0], database_[1]), "");
        ASSERT_EQ(choice.take(database_[2], database_[3]), "");
        auto storage = openStorage(choice, 2);
        reporters_ = addReporters(*storage, "aluno.f", reporterCount);
        for (std::size_t i = 0; i < instances_.size(); ++i) {
            instances_[i] = std::make_unique<ServerProcess>(database_, std::vector<std::string>{});
            urls_[i] = instances_[i]->url();
            ASSERT_FALSE(urls_[i].empty()) << "an instance did not start";
        }
    }

    /// One reporter until `stop_`, and then until its last report is
    /// acknowledged (or the deadline passes).
    void report(int index) {
        Reporter& reporter = reporters_[static_cast<std::size_t>(index)];
        Timings& times = timings_[static_cast<std::size_t>(index)];
        std::mt19937_64 random(static_cast<unsigned>(index) * 7919u + 3u);
        HttpClient client(10);
        int instance = index % instanceCount;
        while (!stop_) {
            std::string rid = randomRid(random);
            int right = static_cast<int>(random() % 2);
            wire::FormFields fields = reportFields(reporter, rid, right);
            for (;;) {
                if (Clock::now() > deadline_) return;
                Clock::time_point sent = Clock::now();
                Reply reply = client.post(urls_[static_cast<std::size_t>(instance)] + "appsinfophp.php", fields);
                if (reply.status == 200 && reply["erro"] == "0") {
                    reporter.acknowledged.insert(rid);
                    reporter.acknowledgedRight += right;
                    times.sentAt.push_back(sent);
                    times.answeredAt.push_back(Clock::now());
                    ++acknowledged_;
                    break;
                }
                if (reply.status == 503) {
                    times.refusedAt.push_back(Clock::now());
                } else if (reply.status == 0) {
                    // Its own time-out: sent again, to the next instance.
                    times.timedOutAt.push_back(Clock::now());
                    instance = (instance + 1) % instanceCount;
                } else {
                    std::lock_guard lock(mutex_);
                    wrongReplies_.push_back(std::to_string(reply.status) + " " + reply.body);
                }
                // The outbox's backoff, shortened: 64 reporters keep the
                // service busy without flooding it while it refuses.
                std::this_thread::sleep_for(100ms);
            }
        }
    }

    /// Waits until `count` reports have been acknowledged in all.
    void awaitAcknowledged(int count) {
        while (acknowledged_ < count && Clock::now() < deadline_) std::this_thread::sleep_for(5ms);
        ASSERT_GE(acknowledged_.load(), count) << "the load stalled";
    }

    /// Waits until the cluster is as `ready` says, asking Patroni.
    void awaitCluster(const std::function<bool()>& ready, const char* what) {
        while (!ready()) {
            ASSERT_LT(Clock::now(), deadline_) << "the cluster never had " << what;
            std::this_thread::sleep_for(100ms);
        }
    }

    /// Acknowledged reports, 503s and time-outs between two moments.
    struct Phase {
        const char* name;
        Clock::time_point from, to;
    };
    void printPhases(const std::vector<Phase>& phases) const {
        std::printf("%-46s %8s %8s %9s %6s %9s %13s\n", "phase", "seconds", "reports", "a second", "503s",
                    "time-outs", "longest pause");
        for (const Phase& phase : phases) {
            auto within = [&](const std::vector<Clock::time_point>& times) {
                return std::count_if(times.begin(), times.end(),
                                     [&](Clock::time_point at) { return at >= phase.from && at < phase.to; });
            };
            long refused = 0, timedOut = 0;
            // The acknowledgements in order, the phase's bounds among them:
            // the longest time in the phase without one.
            std::vector<Clock::time_point> answers = {phase.from, phase.to};
            for (const Timings& times : timings_) {
                std::copy_if(times.answeredAt.begin(), times.answeredAt.end(), std::back_inserter(answers),
                             [&](Clock::time_point at) { return at >= phase.from && at < phase.to; });
                refused += within(times.refusedAt);
                timedOut += within(times.timedOutAt);
            }
            std::sort(answers.begin(), answers.end());
            Clock::duration pause{};
            for (std::size_t i = 1; i < answers.size(); ++i) pause = std::max(pause, answers[i] - answers[i - 1]);
            auto reports = static_cast<long>(answers.size()) - 2;
            double seconds = std::chrono::duration<double>(phase.to - phase.from).count();
            std::printf("%-46s %8.1f %8ld %9.0f %6ld %9ld %11.2f s\n", phase.name, seconds, reports, reports / seconds,
                        refused, timedOut, std::chrono::duration<double>(pause).count());
        }
    }

    ThrowawayCluster cluster_;
    std::vector<std::string> database_;
    std::vector<Reporter> reporters_;
    std::array<Timings, reporterCount> timings_;
    std::array<std::unique_ptr<ServerProcess>, instanceCount> instances_;
    std::array<std::string, instanceCount> urls_;
    std::atomic<int> acknowledged_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> wrongReplies_;
    Clock::time_point deadline_ = Clock::now() + 150s;
};

TEST_F(FailoverTest, EveryAcknowledgedReportIsStoredOnceThroughALostPrimaryItsReturnAndASwitchover) {
    Clock::time_point loadStarted = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < reporterCount; ++i) threads.emplace_back([this, i] { report(i); });
    // However a step below ends, the reporters stop and are joined.
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Joiner() {
            stop = true;
            for (std::thread& thread : threads) thread.join();
        }
    } joiner{stop_, threads};

    awaitAcknowledged(reportsPerPhase);
    std::string lost;
    std::vector<std::string> standbyBefore;
    awaitCluster(
        [&] {
            lost = cluster_.primary();
            standbyBefore = cluster_.answering("sync");
            return !lost.empty() && standbyBefore.size() == 1;
        },
        "a primary and one synchronous standby before the loss");
    Clock::time_point killStarted = Clock::now();
    cluster_.kill(lost);
    Clock::time_point killed = Clock::now();
    std::string promoted;
    awaitCluster(
        [&] {
            promoted = cluster_.primary();
            return !promoted.empty() && promoted != lost && !cluster_.answering("sync").empty();
        },
        "a new primary with a synchronous standby after the loss");
    Clock::time_point whole = Clock::now();
    EXPECT_EQ(standbyBefore, std::vector<std::string>{promoted}) << "the synchronous standby took over";
    awaitAcknowledged(acknowledged_ + reportsPerPhase);

    cluster_.revive(lost);
    awaitCluster([&] { return has(cluster_.answering("replica"), lost); }, "the lost node back as a standby");
    Clock::time_point rejoined = Clock::now();
    awaitAcknowledged(acknowledged_ + reportsPerPhase);

    Clock::time_point switchStarted = Clock::now();
    cluster_.switchover();
    awaitCluster(
        [&] {
            std::string now = cluster_.primary();
            return !now.empty() && now != promoted && !cluster_.answering("sync").empty() &&
                   has(cluster_.answering("replica"), promoted);
        },
        "a new primary with a synchronous standby after the switchover, the old one its standby");
    Clock::time_point switched = Clock::now();
    awaitAcknowledged(acknowledged_ + reportsPerPhase);

    stop_ = true;
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    Clock::time_point loadEnded = Clock::now();
    ASSERT_LT(loadEnded, deadline_) << "reports were left unacknowledged";
    EXPECT_TRUE(wrongReplies_.empty()) << "a refusal that is no outage: " << wrongReplies_.front();

    pg::Connection db({cluster_.direct()});
    std::int64_t total = expectStoredOnce(db, reporters_);
    long refused = 0, timedOut = 0;
    Clock::time_point firstOnNewPrimary = Clock::time_point::max();
    for (const Timings& times : timings_) {
        refused += static_cast<long>(times.refusedAt.size());
        timedOut += static_cast<long>(times.timedOutAt.size());
        // Sent once the lost node was gone, so committed by the new primary.
        for (std::size_t i = 0; i < times.sentAt.size(); ++i) {
            if (times.sentAt[i] >= killed) firstOnNewPrimary = std::min(firstOnNewPrimary, times.answeredAt[i]);
        }
    }
    EXPECT_EQ(total, acknowledged_.load());
    EXPECT_GT(refused, 0) << "the switches met requests, which were refused for now";

    std::printf("lost %s; %s promoted; %s switched over to %s\n", lost.c_str(), promoted.c_str(),
                promoted.c_str(), cluster_.primary().c_str());
    std::printf("from the loss to the first report acknowledged by the new primary: %.1f s\n",
                std::chrono::duration<double>(firstOnNewPrimary - killStarted).count());
    std::printf("%d reports acknowledged, %ld refused with 503, %ld sent again after their own time-out (10 s)\n",
                acknowledged_.load(), refused, timedOut);
    printPhases({{"before the loss", loadStarted, killStarted},
                 {"the loss, until a primary with a sync standby", killStarted, whole},
                 {"after it, the lost node rejoining", whole, rejoined},
                 {"the lost node a standby again", rejoined, switchStarted},
                 {"the switchover, until it is whole again", switchStarted, switched},
                 {"after the switchover", switched, loadEnded}});
}

}  // namespace
}  // namespace server::testing
