/*
 * Forwards the handles' release to cairo's destroy calls, which drop one reference each, so a
 * surface lives on while a context still draws on it.
 */
#include "render/cairo_handles.h"

#include <cairo.h>

namespace render {

void SurfaceRelease::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }

void ContextRelease::operator()(cairo_t* cr) const { cairo_destroy(cr); }

ContextPtr contextOn(cairo_surface_t* surface) { return ContextPtr(cairo_create(surface)); }

}  // namespace render
