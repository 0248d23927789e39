// The hash pool: jobs run on its workers, a job that would wait too long is
// refused, and stopping refuses what still waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gate.h"
#include "server/rules/hash_pool.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

/// What became of one job.
struct Outcome {
    std::atomic<bool> started{false};
    std::atomic<bool> ran{false};
    std::atomic<bool> refused{false};
    std::thread::id refusedOn;
};

void submit(HashPool& pool, Outcome& outcome, Gate* gate = nullptr) {
    pool.submit(
        [&outcome, gate] {
            outcome.started = true;
            if (gate) gate->wait();
            outcome.ran = true;
        },
        [&outcome] {
            outcome.refusedOn = std::this_thread::get_id();
            outcome.refused = true;
        });
}

/// Waits until `running` is on a worker and `count` jobs wait behind it.
void waitUntilQueued(const HashPool& pool, const Outcome& running, std::size_t count) {
    while (!running.started || pool.waiting() < count) std::this_thread::sleep_for(1ms);
}

TEST(HashPoolTest, AJobThatWouldWaitTooLongIsRefusedAtOnce) {
    Gate gate;
    Outcome running, queued, tooLate;
    {
        HashPool pool({.workers = 1, .maxWait = 100ms, .expectedJob = 60ms});
        submit(pool, running, &gate);
        submit(pool, queued);
        waitUntilQueued(pool, running, 1);
        // The jobs ahead of it are expected to take 120 ms.
        submit(pool, tooLate);
        EXPECT_TRUE(tooLate.refused);
        EXPECT_EQ(tooLate.refusedOn, std::this_thread::get_id()) << "answered on the caller's thread";
        gate.open();
    }
    EXPECT_TRUE(running.ran);
    EXPECT_TRUE(queued.ran || queued.refused);
    EXPECT_FALSE(tooLate.ran);
}

TEST(HashPoolTest, AJobWhoseTurnComesTooLateIsRefusedThen) {
    Gate gate;
    Outcome running, late;
    {
        HashPool pool({.workers = 1, .maxWait = 20ms, .expectedJob = 1ms});
        submit(pool, running, &gate);
        submit(pool, late);
        waitUntilQueued(pool, running, 1);
        std::this_thread::sleep_for(200ms);
        gate.open();
    }
    EXPECT_TRUE(running.ran);
    EXPECT_TRUE(late.refused);
    EXPECT_FALSE(late.ran);
}

TEST(HashPoolTest, StoppingFinishesTheRunningJobsAndRefusesTheWaitingOnes) {
    Gate gate;
    Outcome running, waiting1, waiting2;
    auto pool = std::make_unique<HashPool>(HashPool::Limits{.workers = 1, .maxWait = 10s, .expectedJob = 1ms});
    submit(*pool, running, &gate);
    submit(*pool, waiting1);
    submit(*pool, waiting2);
    waitUntilQueued(*pool, running, 2);
    std::thread stopping([&] { pool.reset(); });
    std::this_thread::sleep_for(100ms);
    gate.open();
    stopping.join();
    EXPECT_TRUE(running.ran);
    EXPECT_TRUE(waiting1.refused && waiting2.refused);
    EXPECT_FALSE(waiting1.ran || waiting2.ran);
}

}  // namespace
}  // namespace server::testing
