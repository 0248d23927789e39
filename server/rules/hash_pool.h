// Password hashes run here, on threads of their own, so that a flood of
// logins never holds the threads that answer reports and fetches. Each hash
// costs megabytes, so the workers are as many as the cores at most; the
// queue before them serves its keys (client addresses) in turn
// (fair_queue.h) and is bounded by time: a job that would wait longer than
// the pool allows is refused at once, and one that has waited that long
// when its turn comes is refused then, so that nobody waits for an answer
// the client would have given up on. A refusal says when to try again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/rules/fair_queue.h"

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
        /// The workers' niceness above the process's: a machine whose cores
        /// are all hashing still gives the threads that answer reports and
        /// fetches their turn first.
        int niceness = 10;
    };

    explicit HashPool(Limits limits);
    /// Refuses the jobs still waiting, lets the running ones finish and
    /// joins the workers.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    /// What a refused job is told: how long from now a job of its key
    /// would be taken in time, as far as the pool can tell (at least a
    /// second).
    using Refused = std::function<void(Clock::duration retryAfter)>;

    /// Runs `job` on a worker, or `refused` instead when the job would wait
    /// too long: at once on the caller's thread, or on a worker when its
    /// turn comes too late. Exactly one of the two runs. `key` names whose
    /// job it is (the client's address): keys take turns.
    void submit(const std::string& key, std::function<void()> job, Refused refused);

    /// Jobs queued and not yet started.
    std::size_t waiting() const;

private:
    struct Waiting {
        std::string key;
        std::function<void()> job;
        Refused refused;
        Clock::time_point queuedAt;
    };

    void work();
    /// How long a job of `key` queued now would wait; the caller holds the
    /// mutex.
    Clock::duration expectedWait(const std::string& key) const;
    /// When a refused job of `key` might try again; the caller holds the
    /// mutex.
    Clock::duration retryAfter(const std::string& key) const;

    Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    FairQueue<Waiting> waiting_;
    std::size_t running_ = 0;
    Clock::duration typicalJob_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace server
