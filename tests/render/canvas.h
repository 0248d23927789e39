// A pixel surface to render tiny hand-made trees into, with the helpers the
// render tests share.
#pragma once

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "render/cairo_handles.h"
#include "render/palette.h"
#include "render/renderer.h"
#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/stage.h"

namespace render::testing {

// One colour with channels from 0 to 255, not premultiplied. They are ints so that a difference of
// two channels can be negative before abs.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Takes 0xRRGGBB: 0x2F6FDE becomes {47, 111, 222, 255}. Bits above the lower 24 are ignored.
inline Rgba opaque(std::uint32_t rgb) {
    return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255};
}

/// Largest difference of one channel.
inline int distance(Rgba p, Rgba q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                     std::abs(p.a - q.a)});
}

// Lets a failed EXPECT_EQ print the two colours as numbers instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class Canvas {
public:
    // The surface is the stage size times the scale, cut to whole pixels: the 1024×600 stage at
    // 1.25 gives 1280×750. Cairo hands out new image surfaces fully transparent, so what nobody
    // paints keeps alpha 0.
    explicit Canvas(double scale = 1)
        : scale_(scale),
          surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(stage::Stage::width * scale),
                                              int(stage::Stage::height * scale))) {}

    void draw(Renderer& renderer, const stage::Stage& stage) {
        {
            // The inner block ends the context before the surface is flushed and its pixels are
            // read.
            ContextPtr cr = contextOn(surface_.get());
            // CLEAR wipes to transparent whatever the source is. OVER must be set again
            // afterwards, or the renderer would start with an operator that erases.
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr.get());
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
            renderer.draw(cr.get(), stage, scale_);
        }
        // Cairo asks for a flush before the pixel memory is read directly, as pixel() does.
        cairo_surface_flush(surface_.get());
    }

    /// Draws without clearing first, as onto a window's surface that keeps
    /// the last frame.
    void drawOver(Renderer& renderer, const stage::Stage& stage) {
        {
            ContextPtr cr = contextOn(surface_.get());
            renderer.draw(cr.get(), stage, scale_);
        }
        cairo_surface_flush(surface_.get());
    }

    /// The pixel at a stage point (its top-left device pixel), un-premultiplied.
    Rgba at(double stageX, double stageY) const { return pixel(int(stageX * scale_), int(stageY * scale_)); }

    // Takes device pixels, not stage points, and does not check the range: x and y must lie inside
    // the surface.
    Rgba pixel(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        // The stride is in bytes, so the row is found before the cast to 32-bit words. Each word
        // holds alpha in its top byte, then red, green and blue.
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        int a = int(v >> 24);
        // Undoes the premultiplied alpha, rounding to nearest: a stored 64 with alpha 128 gives
        // (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero and gives 0.
        auto un = [a](std::uint32_t c) { return a == 0 ? 0 : int((c * 255 + a / 2) / a); };
        return {un(v >> 16 & 0xFF), un(v >> 8 & 0xFF), un(v & 0xFF), a};
    }

    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    cairo_surface_t* surface() const { return surface_.get(); }

    /// Pixels of a stage rectangle that differ from the background.
    int inkedPixels(stage::Rect r) const {
        int n = 0;
        // Right and bottom edges are left out, so rectangles side by side share no pixel. The
        // result counts device pixels, about four times as many at scale 2, and differences up to
        // 40 pass as background.
        for (int y = int(r.y * scale_); y < int(r.bottom() * scale_); ++y)
            for (int x = int(r.x * scale_); x < int(r.right() * scale_); ++x)
                n += distance(pixel(x, y), opaque(palette::light)) > 40;
        return n;
    }

private:
    double scale_;
    SurfacePtr surface_;
};

/// A stage with an empty root clip to add hand-made nodes to.
struct TinyStage {
    // Must stay above root: members are built in this order, and root is bound to what
    // stage.setRoot returns.
    stage::Stage stage;
    stage::Clip& root;
    TinyStage() : root(stage.setRoot(std::make_shared<stage::Clip>())) { root.stop(); }

    // Keeps the concrete type, so a test can add a node and go on setting it up in one statement.
    // Without a parent the node goes into the root.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node, stage::Clip* parent = nullptr) {
        (parent ? *parent : root).addChild(node);
        return node;
    }
};

/// A shape holding one filled rectangle.
inline std::shared_ptr<stage::Shape> filledRect(stage::Rect r, std::uint32_t color,
                                                 double x = 0, double y = 0) {
    auto shape = std::make_shared<stage::Shape>();
    shape->setPosition(x, y);
    shape->graphics().beginFill(color);
    shape->graphics().drawRect(r.x, r.y, r.width, r.height);
    shape->graphics().endFill();
    return shape;
}

/// A temporary folder removed with the object.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one process apart, as in render-test-4711-0 and render-test-4711-1.
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& content) const {
        std::string p = (path_ / name).string();
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // file before the path is returned.
        std::ofstream(p) << content;
        return p;
    }
    // Creates nothing, which makes it the way to name a missing file.
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    // A static inside the function needs no definition outside the class, and every file including
    // this header shares the one counter.
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

/// A red disc filling a square picture, transparent in its corners.
inline const char* redDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="50" fill="#FF0000"/></svg>)";

}  // namespace render::testing
