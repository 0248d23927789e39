// The login limiter on its own clock: thresholds per name and per address,
// delays that double up to a ceiling, the window, and what a success
// clears; a delayed name is refused, a delayed address only slowed. Beside SQLite it counts in memory, on PostgreSQL in the database;
// the rules are the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/rules/login_limiter.h"
#include "server/storage/database_choice.h"
#include "test_database.h"

namespace server::testing {
namespace {

// Plays short histories of login attempts against the limiter and checks what it says of the next
// one. A scenario is a list of steps built by fail, succeed and probe; the test hands each to the
// limiter with the step's own time in seconds, and verdictOf reduces the answer to a probe to one
// of three verdicts. The limits are small enough to work out each time by hand. Every scenario
// begins with a fresh limiter, on whichever backend the test runs.
constexpr LoginLimits limits{.failuresPerName = 3,
                             .failuresPerAddress = 5,
                             .windowSeconds = 100,
                             .firstDelaySeconds = 10,
                             .maxDelaySeconds = 35,
                             .addressWait = std::chrono::milliseconds(1500)};

/// What a probe expects of an attempt.
enum Verdict { Free, Slowed, Refused };

// A refusal outranks any wait. A wait that is neither zero nor exactly the address's wait also
// counts as Refused, so it fails a probe that expects Free or Slowed.
Verdict verdictOf(const LoginHold& hold) {
    if (hold.refused) return Refused;
    return hold.wait == limits.addressWait ? Slowed : hold.wait == std::chrono::milliseconds(0) ? Free : Refused;
}

// An aggregate: the helpers below fill it by position, so the order of its members matters. A
// success carries no address that is used, since the limiter's succeeded takes only the name and
// the time.
struct Step {
    enum Kind { Fail, Succeed, Probe } kind;
    std::int64_t at;
    std::string name = "ana";
    std::string address = "10.0.0.1";
    Verdict expected = Free;  ///< what a probe expects
};

Step fail(std::int64_t at, std::string name = "ana", std::string address = "10.0.0.1") {
    return {Step::Fail, at, std::move(name), std::move(address)};
}
Step succeed(std::int64_t at, std::string name = "ana") { return {Step::Succeed, at, std::move(name)}; }
Step probe(std::int64_t at, Verdict expected, std::string name = "ana", std::string address = "10.0.0.1") {
    return {Step::Probe, at, std::move(name), std::move(address), expected};
}

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

class LoginLimiterTest : public ::testing::TestWithParam<Backend> {
protected:
    /// A limiter with no counts yet, kept where this backend keeps them.
    LoginLimiter& freshLimiter() {
        // The old limiter and storage are let go before the database they were opened on is
        // replaced.
        opened_ = {};
        database_ = std::make_unique<TestDatabase>(GetParam());
        opened_ = openDatabase(database_->choice(), 2, limits);
        return *opened_.limiter;
    }

    std::unique_ptr<TestDatabase> database_;
    // Declared after database_, so it is destroyed first, while the database is still there.
    OpenedDatabase opened_;
};
ON_BOTH_BACKENDS(LoginLimiterTest);

TEST_P(LoginLimiterTest, DelaysFollowTheFailuresOfANameAndOfAnAddress) {
    // A delay ends at the very second it runs out. The third failure at 2 gives 10 s: refused at
    // 11, free at 12. A fourth at 12 gives 20 s, until 32; a fifth at 32 would give 40 but is
    // capped at 35, until 67. The window does not slide: 50, 100 and 101 lie close together, yet
    // the count begun at 0 ends at 100, leaving two. For an address the fifth failure at 4 slows
    // it until 14, and a sixth at 14 until 34.
    const Scenario scenarios[] = {
        {"below the threshold nothing is delayed", {fail(0), fail(1), probe(2, Free)}},
        {"the failure that reaches the threshold starts the first delay",
         {fail(0), fail(1), fail(2), probe(3, Refused), probe(11, Refused), probe(12, Free)}},
        {"each further failure doubles the delay, up to the ceiling",
         {fail(0), fail(1), fail(2), fail(12), probe(31, Refused), probe(32, Free), fail(32), probe(66, Refused),
          probe(67, Free)}},
        {"failures further apart than the window do not add up",
         {fail(0), fail(50), fail(100), fail(101), probe(102, Free)}},
        {"a whole window after the last delay, the count starts again",
         {fail(0), fail(1), fail(2), fail(112), probe(113, Free), fail(113), fail(114), probe(115, Refused)}},
        {"a success clears the name's count", {fail(0), fail(1), succeed(2), fail(3), fail(4), probe(5, Free)}},
        {"a name's delay holds for it from any address",
         {fail(0), fail(1), fail(2), probe(3, Refused, "ana", "10.0.0.9")}},
        {"another name is not delayed by this one's failures",
         {fail(0), fail(1), fail(2), probe(3, Free, "rui", "10.0.0.9"), probe(3, Free, "rui", "10.0.0.1")}},
        {"an address's failures over many names slow every name from it, refuse none, and leave other addresses",
         {fail(0, "n1"), fail(1, "n2"), fail(2, "n3"), fail(3, "n4"), fail(4, "n5"), probe(5, Slowed, "n6"),
          probe(5, Free, "n6", "10.0.0.2"), probe(13, Slowed, "n1"), probe(13, Free, "n1", "10.0.0.2")}},
        {"the address's slowing lasts its delay, doubled as a name's",
         {fail(0, "n1"), fail(1, "n2"), fail(2, "n3"), fail(3, "n4"), fail(4, "n5"), probe(13, Slowed, "n6"),
          probe(14, Free, "n6"), fail(14, "n7"), probe(33, Slowed, "n8"), probe(34, Free, "n8")}},
        {"a delayed name from a slowed address is refused",
         {fail(0), fail(1), fail(2), fail(3, "n4"), fail(4, "n5"), probe(5, Refused)}},
        {"a success does not clear the address's count",
         {fail(0, "n1"), fail(1, "n2"), fail(2, "n3"), fail(3, "n4"), fail(4, "n5"), succeed(5, "n5"),
          probe(6, Slowed, "n6")}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        // Counts left by an earlier scenario would shift the thresholds of this one, as most use
        // the same name and address.
        LoginLimiter& limiter = freshLimiter();
        for (const Step& step : scenario.steps) {
            switch (step.kind) {
            case Step::Fail:
                limiter.failed(step.name, step.address, step.at);
                break;
            case Step::Succeed:
                limiter.succeeded(step.name, step.at);
                break;
            case Step::Probe:
                EXPECT_EQ(verdictOf(limiter.hold(step.name, step.address, step.at)), step.expected)
                    << step.name << " from " << step.address << " at " << step.at;
                break;
            }
        }
    }
}

TEST_P(LoginLimiterTest, ForgettingOldCountsKeepsTheOnesStillRunning) {
    LoginLimiter& limiter = freshLimiter();
    for (int i = 0; i < 3; ++i) limiter.failed("ana", "10.0.0.1", 200);
    // Enough names tried once, long ago and now, to make the limiter clear
    // out what it no longer needs.
    for (int i = 0; i < 3000; ++i) {
        limiter.failed("nome" + std::to_string(i), "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250),
                       i < 1500 ? 0 : 205);
    }
    // Ana's third failure at 200 delays her until 210. The probes come from an address without
    // failures, so the answer rests on her name's count alone.
    EXPECT_TRUE(limiter.hold("ana", "10.0.0.7", 205).refused);
    EXPECT_FALSE(limiter.hold("ana", "10.0.0.7", 210).refused);
}

}  // namespace
}  // namespace server::testing
