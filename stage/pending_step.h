// A pending step owned by whoever keeps it: the handle of a one-shot wait
// that cancels the wait when it is dropped, given another step or cancelled.
// An object that keeps its pending step in one of these can never be called
// back by it after the object is gone, and a new step replaces the old one.
#pragma once

#include <utility>

#include "stage/tween.h"

namespace stage {

class PendingStep {
public:
    PendingStep() = default;
    /// Takes a wait over: `step = stage.wait(...)`.
    PendingStep(TweenHandle wait) : wait_(std::move(wait)) {}
    PendingStep(PendingStep&& other) noexcept : wait_(std::exchange(other.wait_, {})) {}
    PendingStep& operator=(PendingStep&& other) noexcept {
        if (this != &other) {
            cancel();
            wait_ = std::exchange(other.wait_, {});
        }
        return *this;
    }
    PendingStep(const PendingStep&) = delete;
    PendingStep& operator=(const PendingStep&) = delete;
    ~PendingStep() { cancel(); }

    /// True until the step has run or is cancelled.
    bool pending() const { return wait_.active(); }
    /// Cancels the step (nothing when none is pending).
    void cancel() {
        wait_.cancel();
        wait_ = {};
    }

private:
    TweenHandle wait_;
};

}  // namespace stage
