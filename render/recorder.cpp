/*
 * Turns the node tree into a flat list of drawing operations, each with its pixel transform and,
 * for content, the pixels it may touch. tree() recurses from parent to child, multiplying
 * transforms on the way down, and puts mask and layer operations in pairs around a node's own
 * content and its children. The focus ring and popups are placed from stage-wide positions
 * instead, so they stand outside those brackets.
 */
#include "render/recorder.h"

#include <algorithm>
#include <cmath>

#include "stage/button.h"

namespace render {

namespace {

/// Room around a node's bounds when it is drawn as a layer, for what
/// spills over them (strokes on the edge, a text longer than its field).
constexpr double layerMargin = 16;

/// A button held down without a down look of its own shrinks a little
/// about its centre, so that a press is always seen.
stage::Matrix pressedLook(const stage::Node& node) {
    const auto* button = node.kind() == stage::Kind::Button ? dynamic_cast<const stage::Button*>(&node) : nullptr;
    if (!button || button->state() != stage::Button::State::Down || button->downArt().present()) return {};
    stage::Rect b = node.localBounds();
    if (b.empty()) return {};
    const double s = 0.95;
    stage::Point c = b.centre();
    // Scales about the centre: x becomes 0.95x + 0.05c.x, so with c.x = 100 the offset is 5 and
    // 100 stays at 100.
    return {s, 0, 0, s, c.x * (1 - s), c.y * (1 - s)};
}

}  // namespace

bool hasArea(const stage::Matrix& m) {
    // A NaN or infinity in a, b, c or d always makes the determinant non-finite too, so only the
    // offsets need a test of their own.
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

void Recorder::background() {
    add(BackgroundOp{}, list_.stagePixels, {0, 0, stage::Stage::width, stage::Stage::height});
}

void Recorder::tree(const stage::Node& node, const stage::Matrix& parentPixels, bool asShown) {
    // Stopping happens only on entry, so nodes already entered still write their end operations
    // and the brackets stay paired. Asking for at least one new text lets repeated calls make
    // progress even when the deadline has already passed.
    if (stopped_ ||
        (deadline_ && texts_.made() > madeAtStart_ && std::chrono::steady_clock::now() > *deadline_)) {
        stopped_ = true;
        return;
    }
    if ((!node.visible() && !asShown) || node.isMask()) return;
    double alpha = asShown ? 1.0 : std::min(node.alpha(), 1.0);
    // The negated comparison also skips a node whose alpha is NaN.
    if (!(alpha > 0)) return;
    stage::Matrix pixels = parentPixels * node.transform();
    if (!hasArea(pixels)) return;  // scaled to nothing (and cairo refuses such a transform)
    // Multiplied on the right, so the shrink works in the button's own coordinates and carries
    // over to its children.
    pixels = pixels * pressedLook(node);

    const stage::Node* mask = node.mask();
    if (mask) {
        BeginMaskOp op;
        maskAreas(*mask, list_.stagePixels * mask->globalTransform(), op);
        // The bounds stay empty so that a partial redraw never skips this operation: its save and
        // the restore of the end operation must both run.
        list_.ops.push_back({std::move(op), pixels, {}});
    }
    // std::clamp would let NaN through, hence the test before it.
    double tint = std::isnan(node.tint().amount) ? 0 : std::clamp(node.tint().amount, 0.0, 1.0);
    bool layer = alpha < 1 || tint > 0;
    if (layer) {
        // A layer the size of the node rather than of the whole target.
        stage::Rect bounds = node.localBounds();
        // Stays empty for a node without bounds, and the player then sets no clip for the layer.
        PixelRect clip;
        if (!bounds.empty())
            clip = coveringPixels(pixels.apply(stage::Rect{
                bounds.x - layerMargin, bounds.y - layerMargin, bounds.width + 2 * layerMargin,
                bounds.height + 2 * layerMargin}));
        list_.ops.push_back({BeginLayerOp{clip}, pixels, {}});
    }

    content(node, pixels);
    if (const auto* clip = dynamic_cast<const stage::Clip*>(&node))
        for (const auto& child : clip->children())
            if (child) tree(*child, pixels);

    // Closed in reverse order of opening, so the finished layer is painted while the mask's clip
    // still holds.
    if (layer) list_.ops.push_back({EndLayerOp{alpha, node.tint().color, tint}, pixels, {}});
    if (mask) list_.ops.push_back({EndMaskOp{}, pixels, {}});
}

// Collects the filled rectangles of a mask and its visible descendants, each with its own
// transform, as a rotated child would not fit one common box. The visible flag of the mask itself
// is not consulted.
void Recorder::maskAreas(const stage::Node& node, const stage::Matrix& pixels, BeginMaskOp& mask) {
    if (!hasArea(pixels)) return;
    if (const stage::Graphics* graphics = node.graphicsIfAny())
        for (const stage::Rect& r : graphics->fills())
            if (!r.empty()) mask.areas.push_back({pixels, r});
    if (const auto* clip = dynamic_cast<const stage::Clip*>(&node))
        for (const auto& child : clip->children())
            if (child && child->visible()) maskAreas(*child, pixels * child->transform(), mask);
}

void Recorder::content(const stage::Node& node, const stage::Matrix& pixels) {
    const stage::ArtRef* art = &node.art();
    if (node.kind() == stage::Kind::Button)
        if (const auto* button = dynamic_cast<const stage::Button*>(&node))
            art = &button->currentArt();
    stage::Rect box;
    if (art->present() && art_.boxOf(*art, box)) add(ArtOp{*art}, pixels, box);

    if (const stage::Graphics* graphics = node.graphicsIfAny())
        add(VectorOp{&node, node.weak_from_this(), graphics, graphics->generation(),
                     graphics->commands().size()},
            pixels, graphics->bounds());

    switch (node.kind()) {
        case stage::Kind::Text:
            if (const auto* field = dynamic_cast<const stage::TextField*>(&node)) {
                TextLook look = lookOf(*field, texts_);
                // Taken before the look is moved from: as arguments of the same call, the two
                // could be evaluated in either order.
                stage::Rect extent = look.extent();
                add(std::move(look), pixels, extent);
            }
            break;
        case stage::Kind::Combo:
            if (const auto* combo = dynamic_cast<const stage::ComboBox*>(&node)) {
                ComboLook look = lookOf(*combo, texts_);
                add(look, pixels, look.extent());
            }
            break;
        case stage::Kind::Picker:
            if (const auto* picker = dynamic_cast<const stage::ColorPicker*>(&node)) {
                PickerLook look = lookOf(*picker);
                add(look, pixels, look.extent());
            }
            break;
        default:
            break;
    }
}

// The box is in stage units and upright, so stagePixels alone places it, even around a rotated
// node.
void Recorder::focusRing(const stage::Node& focused) {
    FocusRingLook look{focused.stageBounds()};
    if (look.box.empty()) return;
    stage::Rect extent = look.extent();
    add(look, list_.stagePixels, extent);
}

void Recorder::popup(const stage::Popup& popup) {
    if (const auto* combo = dynamic_cast<const stage::ComboBox*>(&popup)) {
        // The global transform brings in the ancestors' positions but not their masks, alpha or
        // tint, so the open list is not cut by a masked parent.
        stage::Matrix pixels = list_.stagePixels * combo->globalTransform();
        if (combo->isOpen() && combo->onStage() && hasArea(pixels)) {
            ComboListLook look = listLookOf(*combo, texts_);
            stage::Rect extent = look.extent();
            add(std::move(look), pixels, extent);
        }
    } else if (const auto* picker = dynamic_cast<const stage::ColorPicker*>(&popup)) {
        stage::Matrix pixels = list_.stagePixels * picker->globalTransform();
        if (picker->isOpen() && picker->onStage() && hasArea(pixels)) {
            PaletteLook look = paletteLookOf(*picker);
            stage::Rect extent = look.extent();
            add(std::move(look), pixels, extent);
        }
    }
}

}  // namespace render
