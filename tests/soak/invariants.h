// What must hold after every event of the soak test, whatever the pupil
// did: the app answered, one activity at most is on screen, the menu takes
// no press over an activity, the score bar follows the counters, the total
// grows by exactly the answers whose sounds were played, the thirty flags
// are 0s and 1s, and nothing is reported while logged out.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/shell_fields.h"
#include "platform/recording.h"
#include "stage/stage.h"

namespace soak {

/// What one event left: its command and answer, the sounds it played and
/// the requests it made.
struct EventResult {
    nlohmann::json command;
    nlohmann::json answer;
    std::vector<std::string> sounds;
    std::vector<platform::RecordedRequest> requests;
    /// True when the event delivered the reply of a fetch of the counters,
    /// which sets the total anew.
    bool deliveredFetch = false;
};

class Invariants {
public:
    /// Starts counting from the app's state after its start-up.
    explicit Invariants(const common::ShellFields& start);

    /// The first invariant the event broke, or "" when all hold.
    std::string check(const EventResult& event, const stage::Stage& stage, const common::ShellFields& fields);

private:
    std::string answered(const EventResult& event);
    std::string oneActivity(const stage::Stage& stage, bool& activityShown);
    std::string menuDeaf(const stage::Stage& stage);
    std::string barFollowsTheCounters(const stage::Stage& stage, const common::ShellFields& fields);
    std::string totalFollowsTheSounds(const EventResult& event, const common::ShellFields& fields);
    std::string flagsAreZerosAndOnes(const common::ShellFields& fields);
    std::string reportsOnlyWhileLoggedIn(const EventResult& event, const common::ShellFields& fields);

    int baseTotal_ = 0;
    int answersHeard_ = 0;
    std::string user_;
    std::set<std::string> reportIds_;  ///< of every report sent
    std::set<std::string> loggedInUsers_;
    std::size_t answersLoggedIn_ = 0;
};

}  // namespace soak
