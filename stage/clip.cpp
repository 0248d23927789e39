/*
 * Runs a clip's timeline and keeps its child list in step with it. start() attaches the behaviour
 * and enters frame 1; after that tick() and the goto calls all go through enterFrame(), which
 * removes the children whose span has ended, makes those that come in, starts the new clips and
 * last runs the frame's script. Scripts may change the frame again from inside, so entries_
 * numbers the entries and lets an overtaken one stop. Children placed by the timeline are in both
 * children_ and spawned_; those added by code are in children_ alone.
 */
#include "stage/clip.h"

#include <algorithm>

#include "stage/field_writer.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace stage {

std::shared_ptr<Node> Clip::make(const ChildDef& d, const Library& library, Stage* stage) {
    // A class the library makes no clip for falls back to a plain, unbound clip.
    std::shared_ptr<Clip> clip = d.className.empty() ? nullptr : library.makeClip(d.className, stage);
    if (clip) return clip;
    return std::make_shared<Clip>();
}

void Clip::writeFields(FieldWriter& out) const {
    out.whole("frame", currentFrame());
    out.text("label", currentLabel());
    out.flag("playing", isPlaying());
}

Accessible Clip::accessible() const {
    Accessible a = Node::accessible();
    a.role = Role::Panel;
    return a;
}

Clip::~Clip() {
    for (auto& c : children_) {
        // A child may outlive this clip, so its parent pointer must not be left dangling.
        c->parent_ = nullptr;
        // A child held elsewhere (by a tween) outlives its place in the tree, not its visit.
        if (auto* clip = dynamic_cast<Clip*>(c.get())) clip->endVisits();
    }
}

Visit Clip::visit() const {
    if (visitOver_) return {};
    // Made on the first request, then shared by each later visit.
    if (!visitToken_) visitToken_ = std::make_shared<const bool>(true);
    return Visit(visitToken_);
}

void Clip::endVisits() {
    // Set before the token goes, so that a later visit() gives an empty Visit instead of making a
    // fresh token.
    visitOver_ = true;
    visitToken_.reset();
    for (auto& c : children_)
        if (auto* clip = dynamic_cast<Clip*>(c.get())) clip->endVisits();
}

const std::string& Clip::className() const {
    static const std::string none;
    return def_ ? def_->name : none;
}

Node* Clip::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Walks one name per step: "a.b" finds a here, then b inside a. An empty path gives this clip
// itself; a missing name, or a node in mid-path that is no clip, gives null.
Node* Clip::descendant(std::string_view dottedPath) const {
    const Clip* at = this;
    Node* found = const_cast<Clip*>(this);
    while (!dottedPath.empty()) {
        if (!at) return nullptr;
        auto dot = dottedPath.find('.');
        std::string_view part = dottedPath.substr(0, dot);
        found = at->child(part);
        if (!found) return nullptr;
        at = dynamic_cast<const Clip*>(found);
        dottedPath = dot == std::string_view::npos ? std::string_view{} : dottedPath.substr(dot + 1);
    }
    return found;
}

std::string Clip::describeMissing(std::string_view name) const {
    std::string where = path();
    if (where.empty()) where = className().empty() ? "the root" : className();
    return "no child '" + std::string(name) + "' of the right kind in " + where + " on frame " +
           std::to_string(frame_);
}

// Sets the links only: the caller has already put the child into children_.
void Clip::attach(Node& child) {
    child.parent_ = this;
    if (stage_ && child.stage_ != stage_) child.adoptStage(stage_);
    changed();
}

void Clip::detach(Node& child) {
    child.parent_ = nullptr;
    if (stage_) stage_->nodeLeft(child);
    changed();
}

void Clip::addChild(std::shared_ptr<Node> child) { addChildAt(std::move(child), children_.size()); }

void Clip::addChildAt(std::shared_ptr<Node> child, std::size_t index) {
    if (!child || child.get() == this) return;
    // Uses takeOut() and not removeChild(), so a move between parents doesn't end the child's
    // visits.
    if (child->parent_) child->parent_->takeOut(*child);
    // Clamped after the child has left its old place, as that may be in this same list: moving the
    // first of three to index 3 leaves two, and the index becomes 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(index), child);
    attach(*child);
}

void Clip::removeChild(Node& child) {
    // A node that isn't a child here is left alone, its visits included.
    if (indexOf(child) == children_.size()) return;
    if (auto* clip = dynamic_cast<Clip*>(&child)) clip->endVisits();
    takeOut(child);
}

void Clip::takeOut(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    auto keep = *it;  // stays alive for whoever else holds it
    children_.erase(it);
    // An emptied slot counts as not on stage, so the next frame entered within the child's span
    // makes a new one.
    for (auto& s : spawned_)
        if (s.get() == &child) s.reset();
    detach(child);
}

std::size_t Clip::indexOf(const Node& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return i;
    return children_.size();
}

std::string Clip::currentLabel() const {
    if (!def_) return {};
    for (const auto& [label, frame] : def_->labels)
        if (frame == frame_) return label;
    return {};
}

int Clip::frameOf(std::string_view label) const { return def_ ? def_->frameOf(std::string(label)) : 0; }

void Clip::gotoAndStop(int frame) {
    // Set before the frame is entered, so that the frame's own script can still call play() and
    // have the last word.
    playing_ = false;
    enterFrame(frame);
}

void Clip::gotoAndStop(std::string_view label) {
    // Frame 0 stands for no such label; the clip then keeps both its frame and its playing state.
    if (int f = frameOf(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    enterFrame(frame);
}

void Clip::gotoAndPlay(std::string_view label) {
    if (int f = frameOf(label)) gotoAndPlay(f);
}

void Clip::play() { playing_ = true; }
void Clip::stop() { playing_ = false; }

void Clip::nextFrame() {
    playing_ = false;
    // On the last frame this enters nothing, so the script there doesn't run again.
    enterFrame(std::min(frame_ + 1, totalFrames()));
}

void Clip::prevFrame() {
    playing_ = false;
    enterFrame(std::max(frame_ - 1, 1));
}

void Clip::setFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

void Clip::setFrameScript(std::string_view label, std::function<void()> script) {
    if (int f = frameOf(label)) setFrameScript(f, std::move(script));
}

Point Clip::anchor(std::string_view name) const {
    if (def_) {
        auto it = def_->anchors.find(std::string(name));
        if (it != def_->anchors.end()) return it->second;
    }
    // The same default point answers for a missing anchor; hasAnchor() tells the two apart.
    return {};
}

bool Clip::hasAnchor(std::string_view name) const {
    return def_ && def_->anchors.count(std::string(name)) > 0;
}

Rect Clip::localBounds() const {
    Rect r = contentBounds();
    for (const auto& c : children_) {
        if (!c->visible() || c->isMask()) continue;
        Rect b = c->localBounds();
        if (b.empty()) continue;
        // Each child's box is brought into this clip's coordinates before it is joined; hidden
        // children and masks add nothing.
        r = r.united(c->transform().apply(b));
    }
    return r;
}

bool Clip::hitsContent(Point local) const { return Node::hitsContent(local); }

void Clip::start() {
    // Frame 0 means not yet started, so a second call does nothing.
    if (frame_ != 0) return;
    if (def_) {
        playing_ = def_->autoplay;
        // The definition can switch the children's pointer input off, but not back on where code
        // has already refused it, as Button's constructor does.
        setMouseChildren(def_->mouseChildren && mouseChildren());
        if (def_->hitBox && !hitBox()) setHitBox(def_->hitBox);
    }
    // Must come before frame 1 is entered: a behaviour such as Spinner registers its frame scripts
    // here, and one for frame 1 would otherwise be missed.
    if (stage()) stage()->library().attachBehaviour(*this);
    enterFrame(1);
}

void Clip::tick() {
    if (!playing_ || frame_ == 0) return;
    // Wraps round: three frames run 1, 2, 3, 1. With a single frame, next equals the current one
    // and nothing is entered.
    int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
    if (next != frame_) enterFrame(next);
}

void Clip::enterFrame(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the frame already shown neither rebuilds children nor runs its script.
    if (frame == frame_) return;
    frame_ = frame;
    // Remembers this entry's number; a nested enterFrame() raises entries_, and the two then
    // differ.
    const unsigned entry = ++entries_;
    changed();

    if (def_ && stage()) {
        const auto& defs = def_->children;
        // Slot i belongs to definition i; an empty slot means that child isn't on stage.
        spawned_.resize(defs.size());
        // Children whose span ends leave first.
        for (std::size_t i = 0; i < defs.size(); ++i) {
            bool covers = defs[i].firstFrame <= frame && frame <= defs[i].lastFrame;
            if (!covers && spawned_[i]) {
                auto leaving = spawned_[i];
                spawned_[i].reset();
                removeChild(*leaving);
            }
        }
        // Then the ones that come in are made, at their depth.
        for (std::size_t i = 0; i < defs.size(); ++i) {
            bool covers = defs[i].firstFrame <= frame && frame <= defs[i].lastFrame;
            // A child whose span covers both the old and the new frame stays the same node, with
            // its state.
            if (!covers || spawned_[i]) continue;
            auto node = stage()->library().make(defs[i], stage());
            if (!node) continue;
            std::size_t at = 0;
            // Looks for the nearest lower definition that is on stage and goes just above it: with
            // A and C present, B lands between them. With none below, it goes to the bottom.
            for (std::size_t j = i; j-- > 0;) {
                if (spawned_[j]) {
                    at = indexOf(*spawned_[j]) + 1;
                    break;
                }
            }
            spawned_[i] = node;
            children_.insert(children_.begin() + std::ptrdiff_t(std::min(at, children_.size())), node);
            attach(*node);
        }
        // Each new clip enters its own frame 1 before this frame's set-up.
        // A nested frame change may have happened meanwhile; it has then
        // done the rest.
        auto snapshot = spawned_;
        for (auto& node : snapshot) {
            if (entries_ != entry) return;
            // Kept clips are past frame 0 and aren't started again; one that an earlier child's
            // script has taken away is skipped.
            if (auto* clip = dynamic_cast<Clip*>(node.get()); clip && clip->frame_ == 0 && clip->parent_ == this)
                clip->start();
        }
    }
    // Checked once more because the last child's start may have changed the frame, and this
    // frame's script must not run after the newer one's.
    if (entries_ != entry) return;
    runScript(frame);
}

void Clip::runScript(int frame) {
    auto it = scripts_.find(frame);
    if (it == scripts_.end() || !it->second) return;
    auto script = it->second;  // the script may replace itself
    script();
}

}  // namespace stage
