// How long the window loop sleeps for events: a choice made from the work
// pending alone, so that it can be read and tested as a table.
#pragma once

#include <optional>

namespace app {

/// What the loop has before it when it is about to sleep.
struct PendingWork {
    /// Something animates: milliseconds until its next frame is due.
    std::optional<int> frameDueMs;
    /// Work to do at once: a redraw, an idle step, a slice of warming ahead
    /// or a finished load to start the stage on.
    bool readyNow = false;
    /// Only one-shot waits run (the outbox's backoff): seconds until the
    /// next is due.
    std::optional<double> waitDueSeconds;
    /// A web request is in flight (replies are polled, not signalled).
    bool requestInFlight = false;
    /// The sound device stays open after the last sound: milliseconds until
    /// it is due to close.
    std::optional<int> soundClosesMs;
};

/// The longest sleep while only waits run, in seconds: a wait due later is
/// slept towards in steps of this.
inline constexpr double longestSleepSeconds = 600;
/// How often replies to a request in flight are polled while nothing animates.
inline constexpr int requestPollMs = 50;

/// Milliseconds to sleep for events, or nothing: sleep until one comes.
/// An animation sleeps until its frame; work ready now sleeps not at all;
/// a wait, a request in flight and the sound device's closing each cut a
/// longer sleep short.
std::optional<int> sleepMilliseconds(const PendingWork& work);

}  // namespace app
