#include "shell/spinner.h"

#include "stage/stage.h"

namespace shell {

Spinner::Spinner(stage::Clip& clip, common::Random& random, std::function<void()> FX)
    : clip_(clip), random_(random), FX_(std::move(FX)) {
    clip_.setFrameScript(1, [this] {
        counter_ = 0;
        turns_ = random_.number(2, 3);
    });
    clip_.setFrameScript(2, [this] { arriveAtTurnStart(); });
    clip_.setFrameScript(41, [this] { clip_.gotoAndPlay(2); });
}

void Spinner::arriveAtTurnStart() {
    if (++counter_ <= turns_) return;
    // Restarted at every later turn from the opacity reached; it ends once.
    // The tween holds the clip, and with it this behaviour, until it completes.
    clip_.stage()->tween(clip_, 1.5).alpha(0).onComplete([this] { FX_(); });
}

}  // namespace shell
