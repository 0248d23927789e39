/*
 * Compares two recorded frames and collects the pixels to redraw. changedPixels trims the equal
 * operations at both ends of the lists, then pairs what remains by position and adds the old and
 * new bounds of each pair that differs. A drawing that only gained commands adds just the area of
 * those. An empty result means that nothing changed, while no result asks for a full redraw.
 */
#include "render/display_list.h"

#include "render/looks.h"
#include "render/vector_cache.h"

namespace render {

bool BeginMaskOp::Area::operator==(const Area& o) const {
    return same(pixels, o.pixels) && same(rect, o.rect);
}

bool ArtOp::operator==(const ArtOp& o) const { return same(art, o.art); }

namespace {

/// The pixels the commands appended to a drawing paint, starting from the
/// pen as it was after the ones before.
PixelRect appendedPixels(const Op& op, const VectorOp& before, const VectorOp& after,
                         const PenState& pen) {
    using GOp = stage::GraphicsCommand::Op;
    // The commands come from the live drawing, which both operations share; their counts tell
    // which part each frame showed.
    const auto& commands = after.graphics->commands();
    stage::Point at = pen.pen;
    bool stroking = pen.stroking;
    double width = pen.lineWidth;
    stage::Rect area;
    // A stroke reaches half its width beyond the shape: a line from (10, 10) to (30, 10) of width
    // 4 adds x 8 to 32 and y 8 to 12. This also gives a level line a height, so it does not count
    // as empty.
    auto add = [&](stage::Rect r) {
        double h = stroking ? width / 2 : 0;
        r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
        area = area.empty() ? r : area.united(r);
    };
    for (std::size_t i = before.count; i < after.count && i < commands.size(); ++i) {
        const stage::GraphicsCommand& c = commands[i];
        switch (c.op) {
            case GOp::LineStyle:
                stroking = c.width > 0;
                width = c.width;
                break;
            case GOp::MoveTo:
                at = {c.x, c.y};
                break;
            case GOp::LineTo:
                // Without a stroke the line only moves the pen.
                if (stroking)
                    add({std::min(at.x, c.x), std::min(at.y, c.y), std::abs(c.x - at.x),
                         std::abs(c.y - at.y)});
                at = {c.x, c.y};
                break;
            case GOp::Rect:
                add({c.x, c.y, c.width, c.height});
                break;
            case GOp::BeginFill:
            case GOp::EndFill:
                break;
        }
    }
    if (area.empty()) return {};
    // The area is in the node's space, so it is taken to pixels first; the margin of 2 is then in
    // whole pixels at every scale.
    return coveringPixels(op.pixels.apply(area), 2);
}

// Operations whose change is not answered with their own bounds, since it can alter how others
// look; changedPixels gives up on the partial redraw instead.
bool structural(const Op& op) {
    return std::holds_alternative<BackgroundOp>(op.data) ||
           std::holds_alternative<BeginMaskOp>(op.data) ||
           std::holds_alternative<EndMaskOp>(op.data) ||
           std::holds_alternative<BeginLayerOp>(op.data) ||
           std::holds_alternative<EndLayerOp>(op.data);
}

/// True when the two paint the same pixels.
bool identical(const Op& p, const Op& q) {
    if (p.data.index() != q.data.index() || !same(p.pixels, q.pixels) || !(p.data == q.data))
        return false;
    // Equality compares addresses, and a new node may sit where a dead one was. So `p` must be the
    // earlier frame's operation: if its owner is gone, the two count as different.
    const auto* v = std::get_if<VectorOp>(&p.data);
    return !v || !v->owner.expired();
}

}  // namespace

std::optional<std::vector<PixelRect>> changedPixels(const DisplayList& before,
                                                    const DisplayList& after,
                                                    const VectorCache& vectors) {
    // With another scale, position or output area, the bounds of the two frames cannot be
    // compared.
    if (!same(before.stagePixels, after.stagePixels) || !(before.output == after.output))
        return std::nullopt;
    // What lies between the longest unchanged start and end changed.
    const auto& b = before.ops;
    const auto& a = after.ops;
    std::size_t start = 0;
    while (start < b.size() && start < a.size() && identical(b[start], a[start])) ++start;
    std::size_t end = 0;
    // The limits keep the equal end from overlapping the equal start: for [A, A] and [A, A, A] the
    // start takes 2 and the end 0, which leaves one added operation.
    while (end < b.size() - start && end < a.size() - start &&
           identical(b[b.size() - 1 - end], a[a.size() - 1 - end]))
        ++end;
    std::size_t beforeEnd = b.size() - end, afterEnd = a.size() - end;

    std::vector<PixelRect> changed;
    auto pair = [&](const Op& p, const Op& q) {
        if (identical(p, q)) return;
        if (const auto* v = std::get_if<VectorOp>(&q.data)) {
            const auto* u = std::get_if<VectorOp>(&p.data);
            // Only a living node with the same drawing, generation and transform can have merely
            // grown. If it did not, or the pen's state is not available, the full bounds are used.
            bool sameDrawing = u && same(p.pixels, q.pixels) && u->node == v->node &&
                               !u->owner.expired() && u->graphics == v->graphics &&
                               u->generation == v->generation;
            PenState pen;
            if (sameDrawing && v->count > u->count && vectors.penAfter(*v->node, u->count, pen)) {
                changed.push_back(appendedPixels(q, *u, *v, pen));
                return;
            }
        }
        // The old bounds are redrawn to erase what was there, the new ones to show what is there
        // now.
        changed.push_back(p.bounds);
        changed.push_back(q.bounds);
    };
    std::size_t beforeCount = beforeEnd - start, afterCount = afterEnd - start;
    if (beforeCount == afterCount) {
        // Changes in place; masks and layers must stay as they were, or
        // what they hold may change anywhere.
        for (std::size_t i = 0; i < afterCount; ++i) {
            const Op& p = b[start + i];
            const Op& q = a[start + i];
            // Equal counts can still hide a different sequence, such as a mask in the place of a
            // picture, so the kinds must match one by one.
            if (p.data.index() != q.data.index()) return std::nullopt;
            if ((structural(p) || structural(q)) && !identical(p, q)) return std::nullopt;
            pair(p, q);
        }
        return changed;
    }
    // Nodes came or went. A mask or a layer that came or went could change
    // what others look like, so then everything is drawn.
    for (std::size_t i = start; i < beforeEnd; ++i)
        if (structural(b[i])) return std::nullopt;
    for (std::size_t i = start; i < afterEnd; ++i)
        if (structural(a[i])) return std::nullopt;
    // With B, C before and X after, B is paired with X and C adds its bounds alone. Pairing by
    // position may match unrelated operations, which only adds both their bounds.
    std::size_t paired = std::min(beforeCount, afterCount);
    for (std::size_t i = 0; i < paired; ++i) pair(b[start + i], a[start + i]);
    for (std::size_t i = start + paired; i < beforeEnd; ++i) changed.push_back(b[i].bounds);
    for (std::size_t i = start + paired; i < afterEnd; ++i) changed.push_back(a[i].bounds);
    return changed;
}

}  // namespace render
