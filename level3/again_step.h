// The wait between a wrong answer and its question's again step. Only one
// step is ever pending: a new wrong answer restarts the wait, and leaving
// the question, validating it again or opening its solution drops it, so a
// step never runs on a later visit or on another question's controls. The
// wait belongs to the set's visit, so it also goes when the set leaves the
// tree, and with this object.
#pragma once

#include <functional>

#include "stage/pending_step.h"
#include "stage/visit.h"

namespace stage {
class Stage;
}

namespace level3 {

class AgainStep {
public:
    static constexpr double delaySeconds = 2.5;

    /// Starts the wait for `step`, dropping one still pending.
    void start(stage::Stage& stage, const stage::Visit& visit, std::function<void()> step);
    void drop() { wait_.cancel(); }
    bool pending() const { return wait_.pending(); }

private:
    stage::PendingStep wait_;
};

}  // namespace level3
