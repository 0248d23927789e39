#include "server/rules/delayed_calls.h"

namespace server {

DelayedCalls::DelayedCalls() : thread_([this] { run(); }) {}

DelayedCalls::~DelayedCalls() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DelayedCalls::after(Clock::duration wait, std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        // Once stopping, no call waits: it is made with the others at once.
        due_.emplace(stopping_ ? Clock::time_point::min() : Clock::now() + wait, std::move(call));
    }
    changed_.notify_all();
}

std::size_t DelayedCalls::waiting() const {
    std::lock_guard lock(mutex_);
    return due_.size();
}

void DelayedCalls::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (due_.empty()) {
            if (stopping_) return;
            changed_.wait(lock);
            continue;
        }
        auto next = due_.begin();
        if (!stopping_ && Clock::now() < next->first) {
            changed_.wait_until(lock, next->first);
            continue;
        }
        std::function<void()> call = std::move(next->second);
        due_.erase(next);
        lock.unlock();
        try {
            call();
        } catch (...) {
            // A call answers its own failures; nothing of it may stop the others.
        }
        call = nullptr;
        lock.lock();
    }
}

}  // namespace server
