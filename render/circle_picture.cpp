/*
 * Reads a small SVG subset into a list of circles and draws them with plain cairo calls. parse is
 * strict: an element, attribute or value it does not know makes it return nothing, so a picture is
 * not drawn half understood. render relies on the positive view box sizes that parse has checked,
 * and paints the circles in document order, later ones on top.
 */
#include "render/circle_picture.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace render {

namespace {

// The whole text must be one number: "12px" stops at the "p" and an empty text has no digits, so
// both give nothing. from_chars ignores the locale, so the decimal point is always a dot.
std::optional<double> number(const char* text) {
    double value = 0;
    const char* end = text + std::strlen(text);
    auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#rrggbb" or "none".
template <typename Paint>
bool colour(const char* text, Paint& paint) {
    if (std::strcmp(text, "none") == 0) {
        paint.on = false;
        return true;
    }
    // The length is checked first, so the digit reads below, up to text[6], stay inside the text.
    if (std::strlen(text) != 7 || text[0] != '#') return false;
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        // For "#2F6FDE" the first pair gives 2 * 16 + 15 = 47, and 47 / 255 is about 0.18.
        channel[i] = (high * 16 + low) / 255.0;
    }
    // The paint is written only once all three channels are valid. Its alpha is left alone, so an
    // opacity attribute may come before or after the colour.
    paint.on = true;
    paint.r = channel[0];
    paint.g = channel[1];
    paint.b = channel[2];
    return true;
}

}  // namespace

std::optional<CirclePicture> CirclePicture::parse(std::string_view svg) {
    pugi::xml_document document;
    // Comments are kept out of the tree; as nodes they would fail the circles-only test below. The
    // parser works on its own copy, so the text need not outlive the call.
    if (!document.load_buffer(svg.data(), svg.size(), pugi::parse_default & ~pugi::parse_comments)) return std::nullopt;
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "svg") != 0) return std::nullopt;
    CirclePicture picture;
    for (pugi::xml_attribute a : root.attributes()) {
        std::string_view name = a.name();
        if (name == "xmlns") continue;
        if (name == "width" || name == "height") {
            auto value = number(a.value());
            if (!value || *value <= 0) return std::nullopt;
            (name == "width" ? picture.width_ : picture.height_) = *value;
        } else if (name == "viewBox") {
            // Commas become spaces and the loop skips spaces itself, since from_chars accepts no
            // leading blanks: "0,0, 40 40" reads as four numbers.
            double box[4];
            std::string text = a.value();
            std::replace(text.begin(), text.end(), ',', ' ');
            const char* at = text.c_str();
            for (double& v : box) {
                while (*at == ' ') ++at;
                auto [next, error] = std::from_chars(at, text.c_str() + text.size(), v);
                if (error != std::errc()) return std::nullopt;
                at = next;
            }
            picture.viewX_ = box[0];
            picture.viewY_ = box[1];
            picture.viewWidth_ = box[2];
            picture.viewHeight_ = box[3];
        } else {
            return std::nullopt;
        }
    }
    // The sizes start at 0, so this also rejects an <svg> that lacks width, height or viewBox. It
    // keeps render from dividing by zero.
    if (picture.width_ <= 0 || picture.height_ <= 0 || picture.viewWidth_ <= 0 || picture.viewHeight_ <= 0)
        return std::nullopt;

    for (pugi::xml_node child : root.children()) {
        // Text between the circles is refused too, but the default parse options drop
        // whitespace-only text, so indentation passes.
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "circle") != 0) return std::nullopt;
        Circle circle;
        for (pugi::xml_attribute a : child.attributes()) {
            std::string_view name = a.name();
            bool known = true;
            if (name == "fill") known = colour(a.value(), circle.fill);
            else if (name == "stroke") known = colour(a.value(), circle.stroke);
            else {
                // Parsed before the name is looked at, so an attribute such as id="ring" is
                // already refused here.
                auto value = number(a.value());
                if (!value) return std::nullopt;
                if (name == "cx") circle.cx = *value;
                else if (name == "cy") circle.cy = *value;
                else if (name == "r") circle.radius = *value;
                else if (name == "stroke-width") circle.strokeWidth = *value;
                else if (name == "fill-opacity") circle.fill.alpha = std::clamp(*value, 0.0, 1.0);
                else if (name == "stroke-opacity") circle.stroke.alpha = std::clamp(*value, 0.0, 1.0);
                else known = false;
            }
            if (!known) return std::nullopt;
        }
        if (circle.radius < 0 || circle.strokeWidth < 0) return std::nullopt;
        picture.circles_.push_back(circle);
    }
    return picture;
}

void CirclePicture::render(cairo_t* cr, double x, double y, double width, double height) const {
    // The view box fills the box, its aspect kept and centred (xMidYMid meet).
    double scale = std::min(width / viewWidth_, height / viewHeight_);
    // A 40 × 40 view box in a 100 × 60 box gets scale min(2.5, 1.5) = 1.5, so it covers 60 × 60
    // and starts 20 to the right. Cairo applies the last transform first: the view box's origin
    // goes to zero, then comes the scale, then the move into place.
    cairo_save(cr);
    cairo_translate(cr, x + (width - viewWidth_ * scale) / 2, y + (height - viewHeight_ * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -viewX_, -viewY_);
    for (const Circle& c : circles_) {
        // The preserving calls below leave the circle's path in place; without a new path,
        // cairo_arc would join the next circle to it with a line.
        cairo_new_path(cr);
        cairo_arc(cr, c.cx, c.cy, c.radius, 0, 2 * 3.14159265358979323846);
        if (c.fill.on) {
            cairo_set_source_rgba(cr, c.fill.r, c.fill.g, c.fill.b, c.fill.alpha);
            cairo_fill_preserve(cr);
        }
        // Stroked after the fill, so the inner half of the outline lies over it.
        if (c.stroke.on && c.strokeWidth > 0) {
            cairo_set_source_rgba(cr, c.stroke.r, c.stroke.g, c.stroke.b, c.stroke.alpha);
            cairo_set_line_width(cr, c.strokeWidth);
            cairo_stroke_preserve(cr);
        }
    }
    // The path is not part of what cairo_save keeps, so the last circle is dropped here lest the
    // caller's next drawing include it.
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace render
