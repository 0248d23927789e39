#include "level3/again_step.h"

#include "stage/stage.h"

namespace level3 {

void AgainStep::start(stage::Stage& stage, std::function<void()> step) {
    drop();
    wait_ = stage.wait(delaySeconds, std::move(step));
}

void AgainStep::drop() { wait_.cancel(); }

}  // namespace level3
