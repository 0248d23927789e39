/*
 * Records drawing commands and replays each one as it arrives, so that the bounds and hit areas
 * are ready without walking the list again. Pen, line width and fill flag carry over from one
 * command to the next, so order matters: a style or fill affects what is drawn after it. The
 * drawing methods all go through append(), which keeps list and replay state in step.
 */
#include "stage/graphics.h"

#include <cmath>

namespace stage {

void Graphics::clear() {
    commands_.clear();
    fills_.clear();
    segments_.clear();
    bounds_ = {};
    pen_ = {};
    lineWidth_ = 0;
    stroking_ = false;
    filling_ = false;
    ++generation_;
}

void Graphics::lineStyle(double width, std::uint32_t color, double alpha) {
    append({GraphicsCommand::Op::LineStyle, 0, 0, width, 0, color, alpha});
}
void Graphics::moveTo(double x, double y) { append({GraphicsCommand::Op::MoveTo, x, y}); }
void Graphics::lineTo(double x, double y) { append({GraphicsCommand::Op::LineTo, x, y}); }
void Graphics::beginFill(std::uint32_t color, double alpha) {
    append({GraphicsCommand::Op::BeginFill, 0, 0, 0, 0, color, alpha});
}
void Graphics::endFill() { append({GraphicsCommand::Op::EndFill}); }
void Graphics::drawRect(double x, double y, double width, double height) {
    append({GraphicsCommand::Op::Rect, x, y, width, height});
}

void Graphics::append(const GraphicsCommand& c) {
    using Op = GraphicsCommand::Op;
    commands_.push_back(c);
    switch (c.op) {
        case Op::LineStyle:
            lineWidth_ = c.width;
            stroking_ = c.width > 0;
            break;
        case Op::MoveTo:
            pen_ = {c.x, c.y};
            break;
        case Op::LineTo: {
            if (stroking_) {
                double h = lineWidth_ / 2;
                // Half the line width goes on each side: width 4 from (0, 0) to (10, 0) gives a
                // box at (-2, -2) of 14 × 4. Without it a level line would have no height and
                // united() would ignore it.
                Rect r{std::min(pen_.x, c.x) - h, std::min(pen_.y, c.y) - h,
                       std::abs(c.x - pen_.x) + 2 * h, std::abs(c.y - pen_.y) + 2 * h};
                bounds_ = bounds_.united(r);
                // The width is stored with the segment because a later lineStyle() changes
                // lineWidth_.
                segments_.push_back({pen_, {c.x, c.y}, lineWidth_});
            }
            pen_ = {c.x, c.y};
            break;
        }
        case Op::BeginFill:
            filling_ = true;
            break;
        case Op::EndFill:
            filling_ = false;
            break;
        case Op::Rect: {
            Rect r{c.x, c.y, c.width, c.height};
            if (filling_) fills_.push_back(r);
            if (stroking_) {
                double h = lineWidth_ / 2;
                bounds_ = bounds_.united({r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h});
            } else {
                bounds_ = bounds_.united(r);
            }
            break;
        }
    }
}

namespace {
// Projects p onto the line from a to b; t is clamped so that a point beyond an end is measured to
// that end. A segment without length uses t = 0, which avoids dividing by zero.
double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return std::sqrt(qx * qx + qy * qy);
}
}  // namespace

bool Graphics::hits(Point p) const {
    for (const auto& r : fills_)
        if (r.contains(p)) return true;
    for (const auto& s : segments_)
        if (distanceToSegment(p, s.from, s.to) <= s.width / 2) return true;
    return false;
}

}  // namespace stage
