// Owning handles of cairo surfaces and contexts: each destroys its object
// when it goes, so that no early return or replaced raster leaks one.
#pragma once

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace render {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const;
};
struct ContextRelease {
    void operator()(cairo_t* cr) const;
};

/// Takes over a surface made by cairo (`cairo_image_surface_create` and the like).
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
/// Takes over a context made by `cairo_create`.
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

/// A context drawing on the surface.
ContextPtr contextOn(cairo_surface_t* surface);

}  // namespace render
