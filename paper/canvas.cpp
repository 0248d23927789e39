/*
 * Puts text, pictures and shapes on one cairo context. Texts are laid out by the shared cache with
 * the same call for measuring and drawing, so both agree on the height. Shapes set colour and pen
 * between save and restore, so neither leaks into the next drawing.
 */
#include "paper/canvas.h"

#include <cairo.h>

#include <cmath>

#include "render/cairo_util.h"

namespace paper {

const render::TextBlock& Canvas::layOut(std::string_view text, const stage::TextStyle& style, double width) {
    return tools_.texts.get({text, &style, width, false});
}

stage::Rect Canvas::measure(std::string_view text, const stage::TextStyle& style, double width) {
    return layOut(text, style, width).logical();
}

double Canvas::text(std::string_view text, const stage::TextStyle& style, double x, double y, double width) {
    const auto& block = layOut(text, style, width);
    tools_.texts.show(cr_, block, {x, y});
    return block.logical().height;
}

void Canvas::centred(std::string_view text, const stage::TextStyle& style, const stage::Rect& box) {
    const auto& block = layOut(text, style, -1);
    const auto& size = block.logical();
    // The logical box may not start at 0, so its own offset is taken off: a text 20 wide with
    // offset 2, in a box 40 wide at 10, is shown at 18 and begins at 20.
    tools_.texts.show(cr_, block, {box.x + (box.width - size.width) / 2 - size.x,
                                   box.y + (box.height - size.height) / 2 - size.y});
}

void Canvas::art(const std::string& file, const stage::Rect& box) {
    tools_.art.render(file, cr_, box.x, box.y, box.width, box.height);
}

double Canvas::aspect(const std::string& file) {
    double w = 0, h = 0;
    // Callers may divide by the aspect, so a missing or zero size gives 1 rather than 0.
    if (!tools_.art.intrinsicSize(file, w, h) || w <= 0 || h <= 0) return 1;
    return w / h;
}

void Canvas::box(const stage::Rect& r, double radius, std::uint32_t colour, double width) {
    cairo_save(cr_);
    // cairo_save does not cover the path, so one left over would be stroked too.
    cairo_new_path(cr_);
    render::roundedRectangle(cr_, r.x, r.y, r.width, r.height, radius);
    render::setSourceColor(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::fill(const stage::Rect& r, std::uint32_t colour, double radius) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    render::roundedRectangle(cr_, r.x, r.y, r.width, r.height, radius);
    render::setSourceColor(cr_, colour);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::line(stage::Point from, stage::Point to, std::uint32_t colour, double width, bool dotted) {
    cairo_save(cr_);
    render::setSourceColor(cr_, colour);
    cairo_set_line_width(cr_, width);
    if (dotted) {
        // Round caps turn each 0.1 dash into a dot about as wide as the line.
        const double dashes[] = {0.1, 2.6};
        cairo_set_dash(cr_, dashes, 2, 0);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    }
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::ring(const stage::Rect& r, std::uint32_t colour, double width) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr_, r.width / 2 + 3, r.height / 2 + 3);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path outlives the restore while the scale does not, so the pen stays even all round; a
    // 20 by 10 box gets radii 13 and 8.
    cairo_restore(cr_);
    cairo_save(cr_);
    render::setSourceColor(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

}  // namespace paper
