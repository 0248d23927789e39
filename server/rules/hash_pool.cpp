#include "server/rules/hash_pool.h"

#include <algorithm>

namespace server {

HashPool::HashPool(Limits limits) : limits_(limits), typicalJob_(limits.expectedJob) {
    limits_.workers = std::max(1u, limits_.workers);
    for (unsigned i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

HashPool::Clock::duration HashPool::expectedWait() const {
    std::size_t ahead = waiting_.size() + running_;
    if (ahead < limits_.workers) return Clock::duration::zero();
    // Every worker is busy: the job starts once the jobs ahead of it, shared
    // between the workers, are done.
    auto rounds = static_cast<Clock::rep>((ahead - limits_.workers) / limits_.workers + 1);
    return typicalJob_ * rounds;
}

void HashPool::submit(std::function<void()> job, std::function<void()> refused) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && waiting_.size() < limits_.maxQueued && expectedWait() <= limits_.maxWait) {
            waiting_.push_back({std::move(job), std::move(refused), Clock::now()});
            queued_.notify_one();
            return;
        }
    }
    refused();
}

std::size_t HashPool::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void HashPool::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        bool late = stopping_ || Clock::now() - next.queuedAt > limits_.maxWait;
        if (!late) ++running_;
        lock.unlock();

        auto started = Clock::now();
        try {
            late ? next.refused() : next.job();
        } catch (...) {
            // A job answers its own failures; nothing of it may stop a worker.
        }
        auto took = Clock::now() - started;
        next = {};

        lock.lock();
        if (!late) {
            --running_;
            // A moving average, so that the estimate follows the machine's load.
            typicalJob_ = (typicalJob_ * 4 + took) / 5;
        }
    }
}

}  // namespace server
