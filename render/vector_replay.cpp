/*
 * Turns a run of drawing commands into cairo strokes and fills, with PenState carrying position
 * and styles from one command, and one call, to the next. Lines gather in one open path, which is
 * stroked as soon as another kind of command arrives. Only follow() changes the state, so it can
 * also be run over commands that need no drawing.
 */
#include "render/vector_replay.h"

#include <cairo.h>

#include "render/cairo_util.h"

namespace render {

void follow(PenState& state, const stage::GraphicsCommand& c) {
    using Op = stage::GraphicsCommand::Op;
    switch (c.op) {
        case Op::LineStyle:
            // A width of zero, a negative one or NaN turns stroking off.
            state.stroking = c.width > 0;
            state.lineWidth = c.width;
            state.lineColor = c.color;
            state.lineAlpha = c.alpha;
            break;
        case Op::MoveTo:
        case Op::LineTo: state.pen = {c.x, c.y}; break;
        case Op::BeginFill:
            state.filling = true;
            state.fillColor = c.color;
            state.fillAlpha = c.alpha;
            break;
        case Op::EndFill: state.filling = false; break;
        case Op::Rect: break;
    }
}

void replay(cairo_t* cr, const std::vector<stage::GraphicsCommand>& commands, std::size_t from,
            std::size_t to, PenState& state) {
    using Op = stage::GraphicsCommand::Op;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool pathOpen = false;
    // Reads the styles when it strokes, not when the lines were added.
    auto strokePath = [&] {
        if (!pathOpen) return;
        setSourceColor(cr, state.lineColor, state.lineAlpha);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
        pathOpen = false;
    };
    for (std::size_t i = from; i < to && i < commands.size(); ++i) {
        const stage::GraphicsCommand& c = commands[i];
        switch (c.op) {
            case Op::LineStyle:
            case Op::MoveTo:
            case Op::BeginFill:
            case Op::EndFill:
                // Stroke first: follow() may change the style, and the waiting lines belong to the
                // old one.
                strokePath();
                follow(state, c);
                break;
            case Op::LineTo:
                if (state.stroking) {
                    if (!pathOpen) {
                        cairo_new_path(cr);
                        cairo_move_to(cr, state.pen.x, state.pen.y);
                        pathOpen = true;
                    }
                    cairo_line_to(cr, c.x, c.y);
                }
                // Only now, since the path above starts at the pen's previous position.
                follow(state, c);
                break;
            case Op::Rect:
                strokePath();
                // Written as negations so that NaN sizes are skipped too.
                if (!(c.width > 0) || !(c.height > 0)) break;
                cairo_new_path(cr);
                cairo_rectangle(cr, c.x, c.y, c.width, c.height);
                if (state.filling) {
                    setSourceColor(cr, state.fillColor, state.fillAlpha);
                    cairo_fill_preserve(cr);
                }
                if (state.stroking) {
                    setSourceColor(cr, state.lineColor, state.lineAlpha);
                    cairo_set_line_width(cr, state.lineWidth);
                    cairo_stroke(cr);
                }
                // Drops the path that the preserving fill leaves behind when nothing strokes it.
                cairo_new_path(cr);
                break;
        }
    }
    strokePath();
    cairo_restore(cr);
}

}  // namespace render
