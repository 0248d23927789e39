// Small helpers over cairo shared by the drawing code.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stage/geometry.h"

namespace render {

inline void setSourceColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

inline stage::Matrix toMatrix(const cairo_matrix_t& m) {
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

inline cairo_matrix_t toCairo(const stage::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

/// The cairo context's user space to the pixels of its target, the
/// target's device scale (high-DPI surfaces) included.
inline stage::Matrix pixelMatrix(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    return stage::Matrix{sx, 0, 0, sy, 0, 0} * toMatrix(m);
}

/// Makes user space the target's pixels.
inline void enterPixelSpace(cairo_t* cr) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    cairo_identity_matrix(cr);
    cairo_scale(cr, 1 / sx, 1 / sy);
}

/// True when the transform only scales (by positive amounts) and moves, so
/// a raster can be painted on whole pixels.
inline bool axisAligned(const stage::Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

/// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    long area() const { return empty() ? 0 : long(width) * height; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.x + o.width && o.x < x + width &&
               y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

/// The whole pixels covering a rectangle of pixel space, with `margin` more
/// on every side.
inline PixelRect coveringPixels(const stage::Rect& r, int margin = 0) {
    int left = int(std::floor(r.x)) - margin, top = int(std::floor(r.y)) - margin;
    return {left, top, int(std::ceil(r.right())) + margin - left,
            int(std::ceil(r.bottom())) + margin - top};
}

inline void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace render
