/*
 * Implements the state, geometry and hit testing that nodes of the tree share. Changes to the
 * picture reach the stage through changed(), which does nothing without a stage. Transforms are
 * worked out afresh by walking the parent links, so bounds follow the current tree.
 */
#include "stage/node.h"

#include <algorithm>
#include <vector>

#include "stage/clip.h"
#include "stage/stage.h"

namespace stage {

void Node::changed() {
    if (stage_) stage_->markChanged();
}

void Node::adoptStage(Stage* stage) {
    stage_ = stage;
    if (auto* clip = dynamic_cast<Clip*>(this))
        for (auto& c : clip->children()) c->adoptStage(stage);
    if (mask_) mask_->adoptStage(stage);
}

Node& Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    // Stops before the root, so its name is left out: b inside a under the root gives "a.b", and
    // the root itself an empty string.
    for (const Node* n = this; n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += (*it)->name_;
    }
    return out;
}

void Node::setAlpha(double v) { set(alpha_, std::clamp(v, 0.0, 1.0)); }

void Node::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

bool Node::onStage() const {
    const Node* n = this;
    for (; n; n = n->parent_) {
        if (!n->visible_) return false;
        // Leaves n on the topmost node for the comparison below, which a visible but detached tree
        // fails.
        if (!n->parent_) break;
    }
    return stage_ && stage_->root() == n;
}

void Node::setTint(Tint tint) {
    tint.color &= 0xFFFFFFu;
    // Clamped before the comparison, so asking for 1.5 when the amount is already 1 marks no
    // change.
    tint.amount = std::clamp(tint.amount, 0.0, 1.0);
    if (tint.color == tint_.color && tint.amount == tint_.amount) return;
    tint_ = tint;
    changed();
}

void Node::on(EventType type, Handler handler, std::string key) {
    listeners_.add(type, std::move(key), std::move(handler));
}

void Node::dispatchChange() {
    auto keep = shared_from_this();  // a listener may take it out of the tree
    Event e;
    e.type = EventType::Change;
    e.target = e.currentTarget = this;
    dispatch(e);
}

void Node::off(EventType type, const std::string& key) { listeners_.remove(type, key); }

Graphics& Node::graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>();
    changed();  // whoever asks for the drawing is about to draw
    return *graphics_;
}

void Node::graphicsChanged() { changed(); }

void Node::setMask(std::shared_ptr<Node> mask) {
    // Unlinks the old mask while mask_ still holds it; the assignment below may destroy it.
    if (mask_) mask_->maskOf_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) mask_->maskOf_ = this;
    changed();
}

void Node::setArt(ArtRef art) {
    art_ = std::move(art);
    changed();
}

Matrix Node::globalTransform() const {
    Matrix m = transform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->transform() * m;
    return m;
}

Rect Node::contentBounds() const {
    Rect r;
    const ArtRef& art = shownArt();
    if (art.present()) r = r.united(art.box());
    if (graphics_) r = r.united(graphics_->bounds());
    return r;
}

Rect Node::boundsIn(const Node* space) const {
    Matrix toSpace = globalTransform();
    // Goes up to the stage and back down into space: with plain offsets, a node at stage x 130
    // lies at 80 in a space at 50.
    if (space) toSpace = space->globalTransform().inverted() * toSpace;
    Rect local = localBounds();
    // With empty bounds the result is a zero-sized rectangle at the node's origin, which still
    // tells its position.
    if (local.empty()) {
        Point p = toSpace.apply(Point{0, 0});
        return {p.x, p.y, 0, 0};
    }
    return toSpace.apply(local);
}

Rect Node::boundsInParent() const {
    Rect local = localBounds();
    if (local.empty()) return {x_, y_, 0, 0};
    return transform().apply(local);
}

Accessible Node::accessible() const {
    Accessible a;
    a.states.set(State::Visible, visible_);
    a.states.set(State::Showing, onStage());
    a.states.set(State::Enabled, mouseEnabled_);
    a.states.set(State::Focusable, keyReachable());
    a.states.set(State::Focused, stage_ && stage_->input().focus() == this);
    return a;
}

bool Node::hitTestObject(const Node& other) const { return stageBounds().intersects(other.stageBounds()); }

bool Node::hitsContent(Point local) const {
    // A hit box replaces the drawn shape entirely, for hits and misses alike.
    if (hitBox_) return hitBox_->contains(local);
    const ArtRef& art = shownArt();
    if (art.present() && art.box().contains(local)) {
        // The point is made relative to the art's corner: with art.x 10, local x 25 becomes 15.
        // Without a stage the box alone decides; a miss still tries the vector drawing.
        if (!stage_ || stage_->artHits(art, {local.x - art.x, local.y - art.y})) return true;
    }
    return graphics_ && graphics_->hits(local);
}

}  // namespace stage
