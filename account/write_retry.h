// A write to the device that must not be lost: tried at once and, while it
// fails, again on the stage's clock every few seconds (and at the next
// change) until it succeeds. The write asked for last is the one retried:
// it writes the state as it stands then, which holds every earlier change.
#pragma once

#include <functional>

#include "stage/pending_step.h"

namespace account {

/// Starts a one-shot wait on the stage's clock.
using Schedule = std::function<stage::PendingStep(double seconds, std::function<void()> done)>;

class WriteRetry {
public:
    /// Seconds between two tries of a write that failed.
    static constexpr double retrySeconds = 3;
    using Write = std::function<bool()>;
    /// Told when the write starts or stops failing.
    using Changed = std::function<void(bool failing)>;

    /// Without a schedule a failed write waits for the next attempt().
    void setSchedule(Schedule schedule) { schedule_ = std::move(schedule); }
    void onChange(Changed changed) { changed_ = std::move(changed); }

    /// Writes now; a failure is kept to be tried again. True on success.
    bool attempt(Write write);
    /// True while the last write has not succeeded.
    bool failing() const { return bool(write_); }

private:
    void retry();

    Schedule schedule_;
    Changed changed_;
    Write write_;  ///< set while a write waits to be tried again
    stage::PendingStep retry_;
};

}  // namespace account
