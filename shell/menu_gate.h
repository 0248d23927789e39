// Which parts of the main menu take the pointer. None does before the menu
// first fades in, nor from the start of a hand-over until the return to the
// menu; while the menu fades in, a part takes the pointer once its own fade
// has begun, so that a quick pupil is not ignored and nothing still
// invisible takes a press.
#pragma once

#include <array>

#include "stage/clip.h"
#include "stage/pending_step.h"

namespace shell {

class MenuGate {
public:
    /// The three activity cards and the button bar, children of `root`.
    static constexpr std::array<const char*, 4> parts = {"nivel0", "nivel1", "nivel3", "subBT"};

    explicit MenuGate(stage::Clip& root);

    /// Every part deaf to the pointer; openings still pending are dropped.
    void close();
    /// The part takes the pointer again once `delay` seconds have passed
    /// (at once for 0).
    void openAfter(const char* part, double delay);
    /// True from an opening (the menu's fade-in) until the next close.
    bool isOpen() const { return open_; }

private:
    void setTakesPointer(const char* part, bool takes);

    stage::Clip& root_;
    std::array<stage::PendingStep, parts.size()> openings_;
    bool open_ = false;
};

}  // namespace shell
