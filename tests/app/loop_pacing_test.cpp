// The window loop's sleep, chosen from the work pending.
#include "app/loop_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using app::PendingWork;
using app::sleepMilliseconds;

// The soonest of the times pending decides, with a request in flight counting as 50 ms. Ready work
// gives 0 only while no frame is due: with a frame 9 ms off, the sleep is 9. Overdue times give 0,
// not a negative sleep.
TEST(LoopPacing, SleepsForThePendingWork) {
    const std::nullopt_t none = std::nullopt;
    const bool ready = true, request = true, no = false;
    struct Case {
        const char* what;
        // Waits are in seconds, the other times in milliseconds: 0.0101 s is 10.1 ms and rounds up
        // to 11, since 10 would wake the loop before the wait is due.
        PendingWork work;  // frame due, ready now, wait due, request in flight, sound closes
        std::optional<int> sleep;  // nothing: until an event
    } cases[] = {
        {"nothing pending: until an event", {none, no, none, no, none}, none},
        {"a frame due", {12, no, none, no, none}, 12},
        {"a frame overdue", {-3, no, none, no, none}, 0},
        {"work ready now", {none, ready, none, no, none}, 0},
        {"a frame due comes before work ready now", {9, ready, none, no, none}, 9},
        {"a request in flight: polled", {none, no, none, request, none}, 50},
        {"a request in flight while animating: the frames poll it", {16, no, none, request, none}, 16},
        {"a request in flight with work ready", {none, ready, none, request, none}, 0},
        {"only waits: until the next is due", {none, no, 2.0, no, none}, 2000},
        {"a wait's part of a millisecond is slept whole", {none, no, 0.0101, no, none}, 11},
        {"a wait due now", {none, no, 0.0, no, none}, 0},
        {"a wait an hour away: ten minutes at a time", {none, no, 3600.0, no, none}, 600000},
        {"a wait sooner than the poll", {none, no, 0.02, request, none}, 20},
        {"the poll sooner than a wait", {none, no, 2.0, request, none}, 50},
        {"the sound device closes", {none, no, none, no, 1500}, 1500},
        {"the sound device closes before a frame", {16, no, none, no, 4}, 4},
        {"a frame before the sound device closes", {16, no, none, no, 900}, 16},
        {"the sound device overdue", {none, no, none, no, -20}, 0},
        {"everything at once: the soonest", {none, no, 0.3, request, 40}, 40},
    };
    // Optionals are compared, so an empty result (sleep until an event) is not mistaken for a
    // sleep of 0.
    for (const Case& c : cases) EXPECT_EQ(sleepMilliseconds(c.work), c.sleep) << c.what;
}

// Converting NaN or infinity to int is undefined behaviour, so both must be caught before the
// conversion: NaN becomes 0, infinity the ten-minute cap of 600000 ms.
TEST(LoopPacing, AWaitThatIsNoNumberSleepsNotAtAll) {
    auto waitOnly = [](double seconds) {
        PendingWork work;
        work.waitDueSeconds = seconds;
        return sleepMilliseconds(work);
    };
    EXPECT_EQ(waitOnly(std::nan("")), 0);
    EXPECT_EQ(waitOnly(std::numeric_limits<double>::infinity()), 600000);
    EXPECT_EQ(waitOnly(-1.0), 0);
}

}  // namespace
