#include "server/rules/hash_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace server {

HashPool::HashPool(Limits limits) : limits_(limits), typicalJob_(limits.expectedJob) {
    limits_.workers = std::max(1u, limits_.workers);
    for (unsigned i = 0; i < limits_.workers; ++i) {
        workers_.emplace_back([this] {
            // Linux gives each thread a niceness of its own. Should it be
            // refused, the worker runs as the others do.
            errno = 0;
            int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), own + limits_.niceness);
            work();
        });
    }
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

HashPool::Clock::duration HashPool::expectedWait(const std::string& key) const {
    std::size_t ahead = waiting_.ahead(key) + running_;
    if (ahead < limits_.workers) return Clock::duration::zero();
    // Every worker is busy: the job starts once the jobs ahead of it, shared
    // between the workers, are done.
    auto rounds = static_cast<Clock::rep>((ahead - limits_.workers) / limits_.workers + 1);
    return typicalJob_ * rounds;
}

HashPool::Clock::duration HashPool::retryAfter(const std::string& key) const {
    // Once the jobs ahead are done down to what fits in the longest wait, a
    // new one is taken in time, unless others came meanwhile.
    return std::max<Clock::duration>(std::chrono::seconds(1), expectedWait(key) - limits_.maxWait);
}

void HashPool::submit(const std::string& key, std::function<void()> job, Refused refused) {
    Clock::duration again{};
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && waiting_.size() < limits_.maxQueued && expectedWait(key) <= limits_.maxWait) {
            waiting_.push(key, {key, std::move(job), std::move(refused), Clock::now()});
            queued_.notify_one();
            return;
        }
        again = stopping_ ? limits_.maxWait : retryAfter(key);
    }
    refused(again);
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
        Waiting next = std::move(*waiting_.pop());
        bool late = stopping_ || Clock::now() - next.queuedAt > limits_.maxWait;
        Clock::duration again = !late ? Clock::duration{} : stopping_ ? limits_.maxWait : retryAfter(next.key);
        if (!late) ++running_;
        lock.unlock();

        auto started = Clock::now();
        try {
            late ? next.refused(again) : next.job();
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
