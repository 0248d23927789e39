// A list or palette that opens above everything else (combo boxes, colour
// pickers). The stage holds at most one open popup; it gets the pointer
// before the tree does and closes on a press outside it.
#pragma once

#include "stage/geometry.h"

namespace stage {

class Popup {
public:
    virtual ~Popup() = default;
    /// The popup's area on the stage while open.
    virtual Rect popupBounds() const = 0;
    virtual void popupPress(Point stagePoint) = 0;
    virtual void popupMove(Point stagePoint) = 0;
    virtual void popupRelease(Point stagePoint) = 0;
    virtual void popupWheel(double rows) = 0;
    /// Closed by the stage (a press outside, the tree changing).
    virtual void popupClosed() = 0;
    /// A key while open: true when the popup used it (it moved its
    /// highlight, picked, or closed on Escape).
    virtual bool popupKey(const struct Event&) { return false; }
};

}  // namespace stage
