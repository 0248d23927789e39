// Drawing on paper: text through the renderer's text code, art through its
// SVG documents, and the few shapes a worksheet is made of (boxes to write
// in, lines, rings), all as vectors in points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "paper/look.h"
#include "render/svg_documents.h"
#include "render/text_cache.h"
#include "stage/definitions.h"
#include "stage/geometry.h"

typedef struct _cairo cairo_t;

namespace paper {

/// What the drawing of a run shares: laid-out texts and parsed art.
struct Tools {
    render::TextCache& texts;
    render::SvgDocuments& art;
};

class Canvas {
public:
    Canvas(cairo_t* cr, Tools tools) : cr_(cr), tools_(tools) {}

    cairo_t* cr() const { return cr_; }
    Tools tools() const { return tools_; }

    /// The size of a text: wrapped at `width` when it is above 0, else one
    /// line per paragraph.
    stage::Rect measure(std::string_view text, const stage::TextStyle& style, double width = -1);
    /// Draws a text with its box's top-left corner at (x, y); returns its height.
    double text(std::string_view text, const stage::TextStyle& style, double x, double y, double width = -1);
    /// Draws a one-line text centred in a box.
    void centred(std::string_view text, const stage::TextStyle& style, const stage::Rect& box);

    /// A picture of the layout fitted into the box.
    void art(const std::string& file, const stage::Rect& box);
    /// The picture's own width over its height (1 when it states no size).
    double aspect(const std::string& file);

    /// A box to write in: a rounded outline.
    void box(const stage::Rect& r, double radius = 3, std::uint32_t colour = ink::rule, double width = 0.9);
    void fill(const stage::Rect& r, std::uint32_t colour, double radius = 3);
    void line(stage::Point from, stage::Point to, std::uint32_t colour, double width = 0.7, bool dotted = false);
    /// A ring round a box (the way a pupil circles a choice, in the key).
    void ring(const stage::Rect& r, std::uint32_t colour, double width = 1.4);

private:
    const render::TextBlock& layOut(std::string_view text, const stage::TextStyle& style, double width);

    cairo_t* cr_;
    Tools tools_;
};

}  // namespace paper
