// Calls made after a wait, on one thread of its own, in the order they fall
// due: how a login from an address past its failure threshold is held back
// for a moment before it joins the hash pool's queue, without holding a
// thread that answers requests meanwhile. A call should be quick (it hands
// its work on); the wait is all it adds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace server {

class DelayedCalls {
public:
    using Clock = std::chrono::steady_clock;

    DelayedCalls();
    /// Makes the calls still waiting at once, so that every request they
    /// stand for is answered, then stops the thread.
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    /// Runs `call` on the thread once `wait` has passed.
    void after(Clock::duration wait, std::function<void()> call);

    /// Calls waiting.
    std::size_t waiting() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<Clock::time_point, std::function<void()>> due_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
