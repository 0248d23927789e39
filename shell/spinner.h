// The loading spinner (class circlepreload): frame 1 once, then two or
// three turns of frames 2 to 41; it fades out during the next turn and its
// fade's end reveals the menu.
#pragma once

#include <functional>

#include "common/random.h"
#include "stage/clip.h"

namespace shell {

class Spinner {
public:
    Spinner(stage::Clip& clip, common::Random& random, std::function<void()> FX);

    int turns() const { return turns_; }

private:
    void arriveAtTurnStart();

    stage::Clip& clip_;
    common::Random& random_;
    std::function<void()> FX_;
    int counter_ = 0;
    int turns_ = 2;
};

}  // namespace shell
