/*
 * Turns the pending work into one sleep time: a due frame or ready work sets it first, then the
 * other deadlines set or shorten it.
 */
#include "app/loop_pacing.h"

#include <algorithm>
#include <cmath>

namespace app {

std::optional<int> sleepMilliseconds(const PendingWork& work) {
    std::optional<int> sleep;
    if (work.frameDueMs) sleep = std::max(0, *work.frameDueMs);
    else if (work.readyNow) sleep = 0;
    auto atMost = [&sleep](int ms) {
        ms = std::max(0, ms);
        sleep = sleep ? std::min(*sleep, ms) : ms;
    };
    if (work.waitDueSeconds) {
        double seconds = std::clamp(*work.waitDueSeconds, 0.0, longestSleepSeconds);
        if (std::isnan(seconds)) seconds = 0;
        // Rounded up: 0.0004 seconds sleeps 1 ms, where 0 would spin until the wait is due.
        atMost(int(std::ceil(seconds * 1000)));
    }
    // While animating the frames come sooner than the poll would.
    if (work.requestInFlight && !work.frameDueMs) atMost(requestPollMs);
    if (work.soundClosesMs) atMost(*work.soundClosesMs);
    return sleep;
}

}  // namespace app
