// The keyboard's focus ring: a 3-px outline around the focused control,
// drawn above it, in two tones (a dark band inside white edges) so that it
// stands out on light and dark backgrounds alike.
#pragma once

#include <cairo.h>

#include "stage/geometry.h"

namespace render {

/// The ring around a control, in stage coordinates.
struct FocusRingLook {
    stage::Rect box;  ///< the control's bounds on the stage
    bool operator==(const FocusRingLook& o) const {
        return box.x == o.box.x && box.y == o.box.y && box.width == o.box.width && box.height == o.box.height;
    }
    /// Every pixel the ring paints: the band and its white edges.
    stage::Rect extent() const { return {box.x - 8, box.y - 8, box.width + 16, box.height + 16}; }
};

void drawFocusRing(cairo_t* cr, const FocusRingLook& look);

}  // namespace render
