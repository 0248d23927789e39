// The login limiter on its own clock: thresholds per name and per address,
// delays that double up to a ceiling, the window, and what a success
// clears. Beside SQLite it counts in memory, on PostgreSQL in the database;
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

constexpr LoginLimits limits{.failuresPerName = 3,
                             .failuresPerAddress = 5,
                             .windowSeconds = 100,
                             .firstDelaySeconds = 10,
                             .maxDelaySeconds = 35};

struct Step {
    enum Kind { Fail, Succeed, Probe } kind;
    std::int64_t at;
    std::string name = "ana";
    std::string address = "10.0.0.1";
    bool delayed = false;  ///< what a probe expects
};

Step fail(std::int64_t at, std::string name = "ana", std::string address = "10.0.0.1") {
    return {Step::Fail, at, std::move(name), std::move(address)};
}
Step succeed(std::int64_t at, std::string name = "ana") { return {Step::Succeed, at, std::move(name)}; }
Step probe(std::int64_t at, bool delayed, std::string name = "ana", std::string address = "10.0.0.1") {
    return {Step::Probe, at, std::move(name), std::move(address), delayed};
}

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

class LoginLimiterTest : public ::testing::TestWithParam<Backend> {
protected:
    /// A limiter with no counts yet, kept where this backend keeps them.
    LoginLimiter& freshLimiter() {
        opened_ = {};
        database_ = std::make_unique<TestDatabase>(GetParam());
        opened_ = openDatabase(database_->choice(), 2, limits);
        return *opened_.limiter;
    }

    std::unique_ptr<TestDatabase> database_;
    OpenedDatabase opened_;
};
ON_BOTH_BACKENDS(LoginLimiterTest);

TEST_P(LoginLimiterTest, DelaysFollowTheFailuresOfANameAndOfAnAddress) {
    const Scenario scenarios[] = {
        {"below the threshold nothing is delayed", {fail(0), fail(1), probe(2, false)}},
        {"the failure that reaches the threshold starts the first delay",
         {fail(0), fail(1), fail(2), probe(3, true), probe(11, true), probe(12, false)}},
        {"each further failure doubles the delay, up to the ceiling",
         {fail(0), fail(1), fail(2), fail(12), probe(31, true), probe(32, false), fail(32), probe(66, true),
          probe(67, false)}},
        {"failures further apart than the window do not add up",
         {fail(0), fail(50), fail(100), fail(101), probe(102, false)}},
        {"a whole window after the last delay, the count starts again",
         {fail(0), fail(1), fail(2), fail(112), probe(113, false), fail(113), fail(114), probe(115, true)}},
        {"a success clears the name's count", {fail(0), fail(1), succeed(2), fail(3), fail(4), probe(5, false)}},
        {"a name's delay holds for it from any address", {fail(0), fail(1), fail(2), probe(3, true, "ana", "10.0.0.9")}},
        {"another name is not delayed by this one's failures",
         {fail(0), fail(1), fail(2), probe(3, false, "rui", "10.0.0.9"), probe(3, false, "rui", "10.0.0.1")}},
        {"an address's failures over many names delay every name from it, not the names elsewhere",
         {fail(0, "n1"), fail(1, "n2"), fail(2, "n3"), fail(3, "n4"), fail(4, "n5"), probe(5, true, "n6"),
          probe(5, false, "n6", "10.0.0.2")}},
        {"a success does not clear the address's count",
         {fail(0, "n1"), fail(1, "n2"), fail(2, "n3"), fail(3, "n4"), fail(4, "n5"), succeed(5, "n5"),
          probe(6, true, "n6")}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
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
                EXPECT_EQ(limiter.delayed(step.name, step.address, step.at), step.delayed)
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
    EXPECT_TRUE(limiter.delayed("ana", "10.0.0.7", 205));
    EXPECT_FALSE(limiter.delayed("ana", "10.0.0.7", 210));
}

}  // namespace
}  // namespace server::testing
