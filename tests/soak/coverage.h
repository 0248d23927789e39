// Which screens a soak run reached: for each, the share of events after
// which it was on screen, so that a run shows it went everywhere.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "stage/stage.h"

namespace soak {

class Coverage {
public:
    /// Notes the screens on show after one event; a list counts as seen
    /// when the event opened it, whether or not it was picked from at once.
    void note(const stage::Stage& stage, const nlohmann::json& command, const nlohmann::json& answer);
    /// "recorda 31%, qN1 22%, ..." for the screens and panels followed.
    std::string summary() const;

private:
    long events_ = 0;
    std::map<std::string, long> seen_;
};

}  // namespace soak
