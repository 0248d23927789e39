/*
 * Hands the step to the stage's wait and keeps the handle for cancelling.
 */
#include "level3/again_step.h"

#include "stage/stage.h"

namespace level3 {

void AgainStep::start(stage::Stage& stage, const stage::Visit& visit, std::function<void()> step) {
    wait_ = stage.wait(delaySeconds, std::move(step), visit);
}

}  // namespace level3
