// A gate that threads wait at until the test opens it: how a test holds the
// hash pool's workers busy for as long as it needs.
#pragma once

#include <condition_variable>
#include <mutex>

namespace server::testing {

class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace server::testing
