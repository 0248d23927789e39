// The hash pool: jobs run on its workers, the clients' keys take turns, a
// job that would wait too long is refused with a time to try again, and
// stopping refuses what still waits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    HashPool::Clock::duration retryAfter{};
};

void submit(HashPool& pool, Outcome& outcome, Gate* gate = nullptr, const std::string& key = "10.0.0.1") {
    pool.submit(
        key,
        [&outcome, gate] {
            outcome.started = true;
            if (gate) gate->wait();
            outcome.ran = true;
        },
        [&outcome](HashPool::Clock::duration retryAfter) {
            outcome.refusedOn = std::this_thread::get_id();
            outcome.retryAfter = retryAfter;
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

TEST(HashPoolTest, AnAddressWithManyJobsWaitingHoldsAnotherBackByOneTurn) {
    Gate gate;
    Outcome running;
    std::mutex mutex;
    std::vector<std::string> order;
    {
        HashPool pool({.workers = 1, .maxWait = 60s, .expectedJob = 1ms});
        submit(pool, running, &gate, "held");
        for (const char* key : {"flood", "flood", "flood", "flood", "flood", "pupil", "flood"}) {
            pool.submit(
                key,
                [&, key] {
                    std::lock_guard lock(mutex);
                    order.push_back(key);
                },
                [](HashPool::Clock::duration) { FAIL() << "refused"; });
        }
        waitUntilQueued(pool, running, 7);
        gate.open();
        // Stopping would refuse what still waits: the pool stops once all ran.
        for (bool done = false; !done; std::this_thread::sleep_for(1ms)) {
            std::lock_guard lock(mutex);
            done = order.size() == 7;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"flood", "pupil", "flood", "flood", "flood", "flood", "flood"}));
}

TEST(HashPoolTest, TheWaitOfANewJobCountsTheTurnsOfItsOwnAddress) {
    // One worker, held, and a job taken to last a second: a job waits a
    // second for every job that comes out of the queue before it.
    Gate gate;
    Outcome running, flood1, flood2, flood3, pupil;
    {
        HashPool pool({.workers = 1, .maxWait = 2s, .expectedJob = 1s});
        submit(pool, running, &gate, "held");
        waitUntilQueued(pool, running, 0);
        submit(pool, flood1, nullptr, "flood");
        submit(pool, flood2, nullptr, "flood");
        submit(pool, flood3, nullptr, "flood");
        EXPECT_TRUE(flood3.refused) << "three seconds: two of its own address and the running one";
        EXPECT_EQ(flood3.retryAfter, 1s) << "once one of them is done it would fit";
        submit(pool, pupil, nullptr, "pupil");
        EXPECT_FALSE(pupil.refused) << "two seconds: the running job and one turn of the other address";
        gate.open();
    }
}

TEST(HashPoolTest, WorkersRunBelowTheThreadsThatAnswerRequests) {
    int caller = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::atomic<int> worker{-100};
    {
        HashPool pool({.workers = 1, .maxWait = 10s, .niceness = 10});
        pool.submit(
            "10.0.0.1", [&] { worker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); },
            [](HashPool::Clock::duration) { FAIL() << "refused"; });
        while (worker == -100) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(worker, std::min(caller + 10, 19));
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
