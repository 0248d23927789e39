// Calls made after a wait: in the order they fall due, and at once when the
// calls stop, so that no request they stand for is left unanswered.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/rules/delayed_calls.h"

namespace server {
namespace {

using namespace std::chrono_literals;

TEST(DelayedCallsTest, CallsRunInTheOrderTheyFallDue) {
    std::mutex mutex;
    std::vector<int> order;
    DelayedCalls calls;
    auto record = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
        };
    };
    calls.after(60ms, record(3));
    calls.after(20ms, record(1));
    calls.after(40ms, record(2));
    for (bool done = false; !done; std::this_thread::sleep_for(1ms)) {
        std::lock_guard lock(mutex);
        done = order.size() == 3;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls.waiting(), 0u);
}

TEST(DelayedCallsTest, StoppingMakesTheWaitingCallsAtOnce) {
    std::atomic<int> made{0};
    {
        DelayedCalls calls;
        for (int i = 0; i < 3; ++i) calls.after(1h, [&] { ++made; });
        EXPECT_EQ(calls.waiting(), 3u);
        calls.after(1h, [] { throw std::runtime_error("a call that fails stops none of the others"); });
    }
    EXPECT_EQ(made, 3) << "made, an hour early";
}

}  // namespace
}  // namespace server
