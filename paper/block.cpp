/*
 * Runs a drawing once for its height and again at its place on a page.
 */
#include "paper/block.h"

#include <cairo.h>

#include "render/cairo_handles.h"

namespace paper {

Block measured(Tools tools, Drawing draw) {
    // Null extents leave the surface unbounded, so a drawing of whatever height can be measured.
    render::SurfacePtr scratch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    render::ContextPtr cr = render::contextOn(scratch.get());
    Canvas canvas(cr.get(), tools);
    double height = draw(canvas);
    return {std::move(draw), height};
}

void place(cairo_t* cr, Tools tools, const Block& block, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    Canvas canvas(cr, tools);
    block.draw(canvas);
    cairo_restore(cr);
}

}  // namespace paper
