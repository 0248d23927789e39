// Password hashes run here, on threads of their own, so that a flood of
// logins never holds the threads that answer reports and fetches. Each hash
// costs tens of megabytes, so the workers are few; the queue before them is
// bounded by time: a job that would wait longer than the pool allows is
// refused at once, and one that has waited that long when its turn comes is
// refused then, so that nobody waits for an answer the client would have
// given up on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class HashPool {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        unsigned workers = 2;
        Clock::duration maxWait = std::chrono::seconds(3);
        /// What one job is expected to take before any has been timed.
        Clock::duration expectedJob = std::chrono::milliseconds(100);
        /// Jobs waiting at most, whatever they are expected to take.
        std::size_t maxQueued = 4096;
    };

    explicit HashPool(Limits limits);
    /// Refuses the jobs still waiting, lets the running ones finish and
    /// joins the workers.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    /// Runs `job` on a worker, or `refused` instead when the job would wait
    /// too long: at once on the caller's thread, or on a worker when its
    /// turn comes too late. Exactly one of the two runs.
    void submit(std::function<void()> job, std::function<void()> refused);

    /// Jobs queued and not yet started.
    std::size_t waiting() const;

private:
    struct Waiting {
        std::function<void()> job;
        std::function<void()> refused;
        Clock::time_point queuedAt;
    };

    void work();
    /// How long a job queued now would wait; the caller holds the mutex.
    Clock::duration expectedWait() const;

    Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Waiting> waiting_;
    std::size_t running_ = 0;
    Clock::duration typicalJob_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace server
