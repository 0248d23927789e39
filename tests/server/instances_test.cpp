// Three instances of the real executable on one PostgreSQL database, with
// reporters spread over them as schools behind a load balancer would be.
// During the load one instance is killed with SIGKILL and then PostgreSQL
// itself crashes and starts again. The reporters do what the app's outbox
// does: a report without an acknowledgement is sent again with its own
// request id, to another instance when its own is gone, until one
// acknowledges it. Afterwards every acknowledged report is stored exactly
// once, and the counters are the sum of them.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "http_client.h"
#include "outbox_reporters.h"
#include "server/storage/postgres/postgres_connection.h"
#include "server_process.h"
#include "test_database.h"

namespace server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int instanceCount = 3;
constexpr int reporterCount = 64;

class InstancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto storage = database_.open(2);
        reporters_ = addReporters(*storage, "aluno.m", reporterCount);
        for (auto& instance : instances_) {
            instance = std::make_unique<ServerProcess>(database_.arguments(), std::vector<std::string>{});
            ASSERT_FALSE(instance->url().empty()) << "an instance did not start";
        }
    }

    /// One reporter until `stop_`, and then until its last report is
    /// acknowledged (or the deadline passes).
    void report(int index) {
        Reporter& reporter = reporters_[static_cast<std::size_t>(index)];
        std::mt19937_64 random(static_cast<unsigned>(index) * 7919u + 1u);
        HttpClient client(5);
        int instance = index % instanceCount;
        while (!stop_) {
            std::string rid = randomRid(random);
            int right = static_cast<int>(random() % 2);
            wire::FormFields fields = reportFields(reporter, rid, right);
            while (Clock::now() < deadline_) {
                if (!alive_[instance]) instance = (instance + 1) % instanceCount;
                Reply reply = client.post(urls_[instance] + "appsinfophp.php", fields);
                if (reply.status == 200 && reply["erro"] == "0") {
                    reporter.acknowledged.insert(rid);
                    reporter.acknowledgedRight += right;
                    ++acknowledged_;
                    break;
                }
                ASSERT_TRUE(reply.status == 0 || reply.status == 503)
                    << "a refusal that is no outage: " << reply.status << " " << reply.body;
                if (reply.status == 0) {
                    ++lostReplies_;
                    instance = (instance + 1) % instanceCount;
                } else {
                    ++unavailable_;
                }
                std::this_thread::sleep_for(5ms);
            }
        }
    }

    /// Waits until `count` reports have been acknowledged in all.
    void awaitAcknowledged(int count) {
        while (acknowledged_ < count && Clock::now() < deadline_) std::this_thread::sleep_for(2ms);
        ASSERT_GE(acknowledged_.load(), count) << "the load stalled";
    }

    ThrowawayPostgres postgres_;
    TestDatabase database_{Backend::Postgres, &postgres_};
    std::vector<Reporter> reporters_;
    std::array<std::unique_ptr<ServerProcess>, instanceCount> instances_;
    std::array<std::string, instanceCount> urls_;
    std::array<std::atomic<bool>, instanceCount> alive_{};
    std::atomic<int> acknowledged_{0};
    std::atomic<int> lostReplies_{0};  ///< requests that got no reply: their instance was gone
    std::atomic<int> unavailable_{0};  ///< 503s: the database was
    std::atomic<bool> stop_{false};
    Clock::time_point deadline_ = Clock::now() + 45s;
};

TEST_F(InstancesTest, EveryAcknowledgedReportIsStoredOnceThroughAKilledInstanceAndACrashedDatabase) {
    for (int i = 0; i < instanceCount; ++i) {
        urls_[static_cast<std::size_t>(i)] = instances_[static_cast<std::size_t>(i)]->url();
        alive_[static_cast<std::size_t>(i)] = true;
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < reporterCount; ++i) threads.emplace_back([this, i] { report(i); });

    awaitAcknowledged(400);
    // The reporters notice by their failed requests; the flag only spares
    // them sending there again.
    instances_[1]->kill(SIGKILL);
    alive_[1] = false;
    int beforeCrash = acknowledged_ + 400;
    awaitAcknowledged(beforeCrash);
    postgres_.restart();
    awaitAcknowledged(acknowledged_ + 400);
    stop_ = true;
    for (std::thread& thread : threads) thread.join();
    ASSERT_LT(Clock::now(), deadline_) << "reports were left unacknowledged";
    EXPECT_GT(lostReplies_.load(), 0) << "the kill met requests in flight";
    EXPECT_GT(unavailable_.load(), 0) << "the crash met requests";

    pg::Connection db({database_.conninfo()});
    std::int64_t total = expectStoredOnce(db, reporters_);
    EXPECT_EQ(total, acknowledged_.load());
}

}  // namespace
}  // namespace server::testing
