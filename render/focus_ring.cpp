#include "render/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "render/cairo_util.h"
#include "render/palette.h"

namespace render {

namespace {

void roundedRect(cairo_t* cr, stage::Rect r, double radius) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

void drawFocusRing(cairo_t* cr, const FocusRingLook& look) {
    // The band's centre line lies 4 px outside the control: 1 px of white,
    // 3 px of the ring's colour, 1 px of white again.
    stage::Rect line{look.box.x - 4, look.box.y - 4, look.box.width + 8, look.box.height + 8};
    cairo_save(cr);
    roundedRect(cr, line, 10);
    cairo_set_line_width(cr, 5);
    setSourceColor(cr, palette::paper);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    setSourceColor(cr, palette::focusRing);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace render
