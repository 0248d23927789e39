/*
 * Turns a node tree into the flat list of operations that a frame plays back. tree() goes depth
 * first, composing each node's transform onto its parent's pixel matrix, and puts mask and layer
 * brackets around the node's content and its children. content() appends art, then vector drawing,
 * then the parts the node reports to an AppearanceSink. No pixel is painted here, but text looks
 * go through the text cache, which is why recording can run against a deadline.
 */
#include "render/recorder.h"

#include <algorithm>
#include <cmath>

#include "stage/appearance.h"

namespace render {

namespace {

/// Room around a node's bounds when it is drawn as a layer, for what
/// spills over them (strokes on the edge, a text longer than its field).
constexpr double layerMargin = 16;

}  // namespace

// The determinant is the area a unit square maps to: scaling by 1e-7 both ways gives 1e-14 and is
// refused, while a mirrored node (negative determinant) passes.
bool hasArea(const stage::Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

void Recorder::background() {
    add(BackgroundOp{}, list_.stagePixels, {0, 0, stage::Stage::width, stage::Stage::height});
}

void Recorder::tree(const stage::Node& node, const stage::Matrix& parentPixels, bool asShown) {
    // The clock counts only after a new text was made, so a call whose deadline has already passed
    // can still get something done. Once stopped_ is set, the remaining nodes return at once,
    // while brackets already open are still closed.
    if (stopped_ ||
        (deadline_ && texts_.made() > madeAtStart_ && std::chrono::steady_clock::now() > *deadline_)) {
        stopped_ = true;
        return;
    }
    if ((!node.visible() && !asShown) || node.isMask()) return;
    double alpha = asShown ? 1.0 : std::min(node.alpha(), 1.0);
    // Written this way round, the test also drops a NaN alpha, which std::min passes on.
    if (!(alpha > 0)) return;
    stage::Matrix pixels = parentPixels * node.transform();
    if (!hasArea(pixels)) return;  // scaled to nothing (and cairo refuses such a transform)
    pixels = pixels * node.lookTransform();

    const stage::Node* mask = node.mask();
    if (mask) {
        BeginMaskOp op;
        // The mask is placed by its own global transform, not by the matrix of the node it clips.
        maskAreas(*mask, list_.stagePixels * mask->globalTransform(), op);
        list_.ops.push_back({std::move(op), pixels, {}});
    }
    double tint = std::isnan(node.tint().amount) ? 0 : std::clamp(node.tint().amount, 0.0, 1.0);
    // Fading each child by itself would let overlapping ones show through each other, so a node
    // with alpha 0.5 is drawn in full first and faded as one.
    bool layer = alpha < 1 || tint > 0;
    if (layer) {
        // A layer the size of the node rather than of the whole target.
        stage::Rect bounds = node.localBounds();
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

    // Brackets close in the reverse of their opening order, as the player pairs them with cairo's
    // save and restore.
    if (layer) list_.ops.push_back({EndLayerOp{alpha, node.tint().color, tint}, pixels, {}});
    if (mask) list_.ops.push_back({EndMaskOp{}, pixels, {}});
}

void Recorder::maskAreas(const stage::Node& node, const stage::Matrix& pixels, BeginMaskOp& mask) {
    if (!hasArea(pixels)) return;
    if (const stage::Graphics* graphics = node.graphicsIfAny())
        for (const stage::Rect& r : graphics->fills())
            if (!r.empty()) mask.areas.push_back({pixels, r});
    if (const auto* clip = dynamic_cast<const stage::Clip*>(&node))
        for (const auto& child : clip->children())
            if (child && child->visible()) maskAreas(*child, pixels * child->transform(), mask);
}

/// Records the parts a node draws, each in the node's space.
class Recorder::Parts : public stage::AppearanceSink {
public:
    Parts(Recorder& recorder, const stage::Matrix& pixels) : r_(recorder), pixels_(pixels) {}

    void text(const stage::TextAppearance& a) override {
        TextLook look = lookOf(a, r_.texts_);
        stage::Rect extent = look.extent();
        r_.add(std::move(look), pixels_, extent);
    }
    void dropDown(const stage::DropDownAppearance& a) override {
        ComboLook look = lookOf(a, r_.texts_);
        r_.add(look, pixels_, look.extent());
    }
    void list(const stage::ListAppearance& a) override {
        ComboListLook look = lookOf(a, r_.texts_);
        stage::Rect extent = look.extent();
        r_.add(std::move(look), pixels_, extent);
    }
    void swatch(const stage::SwatchAppearance& a) override {
        PickerLook look = lookOf(a);
        r_.add(look, pixels_, look.extent());
    }
    void palette(const stage::PaletteAppearance& a) override {
        PaletteLook look = lookOf(a);
        stage::Rect extent = look.extent();
        r_.add(std::move(look), pixels_, extent);
    }

private:
    Recorder& r_;
    const stage::Matrix& pixels_;
};

void Recorder::content(const stage::Node& node, const stage::Matrix& pixels) {
    const stage::ArtRef& art = node.shownArt();
    stage::Rect box;
    if (art.present() && art_.boxOf(art, box)) add(ArtOp{art}, pixels, box);

    if (const stage::Graphics* graphics = node.graphicsIfAny())
        add(VectorOp{&node, node.weak_from_this(), graphics, graphics->generation(),
                     graphics->commands().size()},
            pixels, graphics->bounds());

    Parts parts(*this, pixels);
    node.appearance(parts);
}

void Recorder::focusRing(const stage::Node& focused) {
    FocusRingLook look{focused.stageBounds()};
    if (look.box.empty()) return;
    stage::Rect extent = look.extent();
    // The box is already in stage space, so the stage's matrix applies here, not the node's.
    add(look, list_.stagePixels, extent);
}

// Recorded outside the tree's brackets, so the masks and fading of the node's ancestors do not
// reach the popup.
void Recorder::popup(const stage::Popup& popup) {
    const stage::Node* node = popup.popupNode();
    if (!node || !popup.isOpen() || !node->onStage()) return;
    stage::Matrix pixels = list_.stagePixels * node->globalTransform();
    if (!hasArea(pixels)) return;
    Parts parts(*this, pixels);
    popup.popupAppearance(parts);
}

}  // namespace render
