// The app inside an activity with the pen layer, and what the pen tests
// share: strokes through the real pointer, the drawing's segments and the
// pixels the pupil sees.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <initializer_list>
#include <memory>
#include <string>

#include "pen/write_pen.h"
#include "render/cairo_handles.h"
#include "render/renderer.h"
#include "support/harness.h"

namespace pentest {

/// The app shown in `activity` ("nivel0", "nivel1", "nivel3"), pen layer off.
struct PenApp : support::Harness {
    explicit PenApp(const std::string& activity = "nivel1") {
        toMenu();
        enter(activity);
    }

    pen::WritePen& pen() { return *at<stage::Clip>("lapis").behaviour<pen::WritePen>(); }
    stage::ColorPicker& picker() { return at<stage::ColorPicker>("lapis.packColorsLapis.cpColor"); }
    std::string sizeBox() { return at<stage::TextField>("lapis.packColorsLapis.sizeBox").text(); }
    bool layerShown() { return at("lapis").visible(); }
    /// The pupil presses the pen toggle.
    void toggle() { press("ativaLapis"); }

    const stage::Graphics* drawing() { return at("lapis.shDrawing").graphicsIfAny(); }
    /// Straight segments drawn so far.
    int segments() {
        int n = 0;
        if (const auto* g = drawing())
            for (const auto& c : g->commands()) n += c.op == stage::GraphicsCommand::Op::LineTo;
        return n;
    }

    /// Press at the first point, move through the others, release at the last.
    void stroke(std::initializer_list<stage::Point> points) {
        const stage::Point* last = nullptr;
        for (const auto& p : points) {
            if (!last) {
                stage().pointerMove(p.x, p.y);
                stage().pointerDown(p.x, p.y);
            } else {
                stage().pointerMove(p.x, p.y);
            }
            last = &p;
        }
        if (last) stage().pointerUp(last->x, last->y);
    }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline Rgb rgbOf(std::uint32_t c) { return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}; }

/// Largest difference of one channel.
inline int distance(Rgb p, Rgb q) { return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}); }

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

/// The screen as a pupil sees it: the stage drawn into a surface of
/// `width` × `height` pixels at `scale`, shifted by (left, top), as the
/// window draws it.
class Screen {
public:
    explicit Screen(int width = 1024, int height = 600)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {}

    void draw(const stage::Stage& stage, double scale = 1, double left = 0, double top = 0) {
        {
            render::ContextPtr cr = render::contextOn(surface_.get());
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            cairo_paint(cr.get());
            cairo_translate(cr.get(), left, top);
            cairo_scale(cr.get(), scale, scale);
            renderer_.draw(cr.get(), stage, scale);
        }
        cairo_surface_flush(surface_.get());
    }

    Rgb pixel(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return rgbOf(reinterpret_cast<const std::uint32_t*>(row)[x]);
    }
    /// The pixel holding a stage point at scale 1.
    Rgb at(stage::Point p) const { return pixel(int(p.x), int(p.y)); }

private:
    render::SurfacePtr surface_;
    render::Renderer renderer_;
};

}  // namespace pentest
