// Pictures made of circles alone (the spinner's ring and dots), drawn with
// cairo directly: the start screen then needs no SVG library, which would
// otherwise be loaded, with its own libraries, before the first frame.
// Anything beyond that small subset is left to librsvg.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace render {

class CirclePicture {
public:
    /// The picture of an SVG text that holds only <circle> elements with
    /// cx, cy, r, fill, fill-opacity, stroke, stroke-opacity and
    /// stroke-width (colours as #rrggbb or "none"), in an <svg> with width,
    /// height and viewBox; nothing for anything else.
    static std::optional<CirclePicture> parse(std::string_view svg);

    double width() const { return width_; }
    double height() const { return height_; }
    /// Draws the picture fitted into the box, as librsvg would.
    void render(cairo_t* cr, double x, double y, double width, double height) const;

private:
    struct Paint {
        bool on = false;
        double r = 0, g = 0, b = 0, alpha = 1;
    };
    struct Circle {
        double cx = 0, cy = 0, radius = 0, strokeWidth = 1;
        Paint fill{true};
        Paint stroke;
    };
    double width_ = 0, height_ = 0;
    double viewX_ = 0, viewY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
    std::vector<Circle> circles_;
};

}  // namespace render
