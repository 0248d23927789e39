/*
 * Renders the stage or a single node onto an image surface and writes that as a PNG. The surface's
 * status is checked just before writing, since cairo keeps an error on the surface and ignores
 * drawing to it.
 */
#include "render/snapshot.h"

#include <cairo.h>

#include <cmath>

#include "render/cairo_handles.h"

namespace render {

namespace {

bool save(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Rounds up so that a part pixel is kept: 1024 at 1.1 is 1126.4 and gives 1127. Taking off 1e-9
// keeps a product a hair above 600 at 600.
int pixels(double length, double scale) { return int(std::ceil(length * scale - 1e-9)); }

bool usableScale(double scale) { return std::isfinite(scale) && scale > 0 && scale <= 16; }

}  // namespace

bool writePng(Renderer& renderer, const stage::Stage& stage, const std::string& path,
              double scale) {
    if (!usableScale(scale)) return false;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(stage::Stage::width, scale),
                                                  pixels(stage::Stage::height, scale)));
    renderer.draw(contextOn(surface.get()).get(), stage, scale);
    return save(surface.get(), path);
}

bool writePng(const stage::Stage& stage, const std::string& path, double scale) {
    Renderer renderer;
    return writePng(renderer, stage, path, scale);
}

bool writePng(const stage::Node& node, const std::string& path, double scale) {
    if (!usableScale(scale)) return false;
    stage::Rect bounds = node.stageBounds();
    if (bounds.empty()) return false;
    // Edges are rounded outwards before subtracting: 10.4 to 20.2 becomes 10 to 21, a width of 11.
    int left = int(std::floor(bounds.x * scale)), top = int(std::floor(bounds.y * scale));
    int width = int(std::ceil(bounds.right() * scale)) - left;
    int height = int(std::ceil(bounds.bottom() * scale)) - top;
    if (long(width) * height > 16384L * 16384L) return false;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        ContextPtr cr = contextOn(surface.get());
        // Moves the node's corner to pixel 0, 0. Only a translation is set, as drawNode() adds the
        // scale.
        cairo_translate(cr.get(), -left, -top);
        Renderer renderer;
        renderer.drawNode(cr.get(), node, scale);
    }
    return save(surface.get(), path);
}

}  // namespace render
