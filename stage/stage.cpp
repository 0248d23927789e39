#include "stage/stage.h"

#include <algorithm>

#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"

namespace stage {

namespace {

constexpr Ticks ticksPerFrame = ticksPerSecond / Stage::framesPerSecond;

bool isWithin(const Node* candidate, const Node& ancestor) {
    for (const Node* n = candidate; n; n = n->parent())
        if (n == &ancestor) return true;
    return false;
}

Node* popupNode(Popup* p) { return dynamic_cast<Node*>(p); }

}  // namespace

Stage::Stage() = default;

Stage::~Stage() = default;

Clip& Stage::setRoot(const std::string& className) {
    auto root = library_.makeClip(className, this);
    if (!root) {
        root = std::make_shared<Clip>();
        root->setStage(this);
    }
    return setRoot(root);
}

Clip& Stage::setRoot(std::shared_ptr<Clip> root) {
    if (root_ && root_ != root) root_->endVisits();
    root_ = std::move(root);
    root_->adoptStage(this);
    markChanged();
    root_->start();
    return *root_;
}

Node* Stage::find(std::string_view dottedPath) const {
    if (!root_) return nullptr;
    return root_->descendant(dottedPath);
}

// ---- Clock ---------------------------------------------------------------

void Stage::advance(double seconds) {
    const Ticks target = now_ + toTicks(seconds);
    if (tweens_.hasNew()) tweens_.update(now_);
    while (now_ < target) {
        const Ticks nextTick = (ticksDone_ + 1) * ticksPerFrame;
        Ticks next = std::min(nextTick, target);
        Ticks due = tweens_.nextEvent(now_);
        if (due > now_ && due < next) next = due;
        now_ = next;
        tweens_.update(now_);
        if (now_ == nextTick) {
            ++ticksDone_;
            tickTimelines();
            if (tweens_.hasNew()) tweens_.update(now_);  // made by frame scripts
        }
    }
}

void Stage::tickTimelines() {
    if (!root_) return;
    // Every clip playing now moves one frame; clips made during the tick
    // start on their frame 1 and move from the next tick on.
    std::vector<std::shared_ptr<Clip>> playing;
    std::vector<Clip*> stack{root_.get()};
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        if (c->isPlaying() && c->totalFrames() > 1)
            playing.push_back(std::static_pointer_cast<Clip>(c->shared_from_this()));
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* k = dynamic_cast<Clip*>(it->get())) stack.push_back(k);
    }
    for (auto& c : playing)
        if (&c->root() == root_.get()) c->tick();
}

bool Stage::animating() const {
    if (!tweens_.empty()) return true;
    if (!root_) return false;
    std::vector<const Clip*> stack{root_.get()};
    while (!stack.empty()) {
        const Clip* c = stack.back();
        stack.pop_back();
        if (c->isPlaying() && c->totalFrames() > 1) return true;
        for (const auto& k : c->children())
            if (auto* kc = dynamic_cast<const Clip*>(k.get())) stack.push_back(kc);
    }
    return false;
}

Tween Stage::tween(Node& target, double seconds) {
    return Tween(tweens_.add(target.shared_from_this(), now_, toTicks(seconds)));
}

std::shared_ptr<TweenState> Stage::addWait(double seconds, std::function<void()> done) {
    auto t = tweens_.add(nullptr, now_, 0);
    t->delay = toTicks(seconds);
    t->onComplete = std::move(done);
    return t;
}

TweenHandle Stage::wait(double seconds, std::function<void()> done) {
    return TweenHandle(addWait(seconds, std::move(done)));
}

TweenHandle Stage::wait(double seconds, std::function<void()> done, const Visit& owner) {
    auto t = addWait(seconds, std::move(done));
    t->owner = owner;
    return TweenHandle(t);
}

// ---- Hit testing -----------------------------------------------------------

namespace {

struct Hit {
    Node* target = nullptr;
    bool covered = false;
};

bool insideMask(const Node& node, Point stagePoint) {
    const Node* mask = node.mask();
    if (!mask || !mask->graphicsIfAny()) return true;
    Point local = mask->globalToLocal(stagePoint);
    for (const auto& r : mask->graphicsIfAny()->fills())
        if (r.contains(local)) return true;
    return false;
}

bool coversSubtree(const Node& node, Point stagePoint, const Matrix& parentToStage, const Stage& stage);

Hit hitNode(Node& node, Point p, const Matrix& parentToStage, const Stage& stage) {
    if (!node.visible() || node.isMask() || !insideMask(node, p)) return {};
    Matrix m = parentToStage * node.transform();
    // A node that ignores the pointer is transparent to it: the pointer
    // reaches what lies beneath, though its own children may still take it.
    const bool enabled = node.mouseEnabled();
    bool covered = false;
    if (auto* clip = dynamic_cast<Clip*>(&node)) {
        if (!clip->mouseChildren()) {
            covered = enabled && coversSubtree(node, p, parentToStage, stage);
        } else {
            auto kids = clip->children();  // a snapshot
            for (auto it = kids.rbegin(); it != kids.rend() && !covered; ++it) {
                Hit h = hitNode(**it, p, m, stage);
                if (h.target) return h;
                covered = enabled && h.covered;
            }
            if (!covered && enabled) covered = node.hitsContent(m.inverted().apply(p));
        }
    } else {
        covered = enabled && node.hitsContent(m.inverted().apply(p));
    }
    // Shapes are drawn area of their clip, never targets themselves.
    bool takes = covered && node.kind() != Kind::Shape;
    return {takes ? &node : nullptr, covered};
}

bool coversSubtree(const Node& node, Point p, const Matrix& parentToStage, const Stage& stage) {
    if (!node.visible() || node.isMask() || !insideMask(node, p)) return false;
    Matrix m = parentToStage * node.transform();
    if (node.hitsContent(m.inverted().apply(p))) return true;
    if (auto* clip = dynamic_cast<const Clip*>(&node))
        for (const auto& k : clip->children())
            if (coversSubtree(*k, p, m, stage)) return true;
    return false;
}

}  // namespace

Node* Stage::hitTest(Point p) const {
    if (!root_) return nullptr;
    return hitNode(*root_, p, Matrix{}, *this).target;
}

bool Stage::artHits(const ArtRef& art, Point local) const {
    return artHitTest_ ? artHitTest_(art, local) : true;
}

// ---- Pointer ---------------------------------------------------------------

std::vector<std::shared_ptr<Node>> Stage::chainOf(Node* node) const {
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = node; n; n = n->parent()) chain.push_back(n->shared_from_this());
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void Stage::bubble(Node* target, Event& event) {
    if (!target) return;
    auto chain = chainOf(target);  // held, so a listener may change the tree
    event.target = target;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        event.currentTarget = it->get();
        (*it)->dispatch(event);
        if (event.propagationStopped) break;
    }
}

static void setButtonState(Node& n, Button::State s) {
    if (auto* b = dynamic_cast<Button*>(&n)) b->setState(s);
}

void Stage::updateHover(Node* hit) {
    auto next = chainOf(hit);
    auto contains = [](const std::vector<std::shared_ptr<Node>>& v, const Node* n) {
        return std::any_of(v.begin(), v.end(), [&](const auto& p) { return p.get() == n; });
    };
    auto previous = hovered_;
    hovered_ = next;
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        if (contains(next, it->get())) continue;
        if (pressed_ != *it) setButtonState(**it, Button::State::Up);
        Event e;
        e.type = EventType::Out;
        e.target = e.currentTarget = it->get();
        e.stagePoint = pointer_;
        (*it)->dispatch(e);
    }
    for (auto& n : next) {
        if (contains(previous, n.get())) continue;
        setButtonState(*n, pressed_ == n ? Button::State::Down : Button::State::Over);
        Event e;
        e.type = EventType::Over;
        e.target = e.currentTarget = n.get();
        e.stagePoint = pointer_;
        n->dispatch(e);
    }
}

void Stage::pointerDown(double x, double y) {
    pointer_ = {x, y};
    if (popup_) {
        Node* owner = popupNode(popup_);
        if (owner && owner->onStage() && popup_->popupBounds().contains(pointer_)) {
            pressInPopup_ = true;
            popup_->popupPress(pointer_);
            return;
        }
        Popup* closing = popup_;
        popup_ = nullptr;
        closing->popupClosed();
        // A press on the box that owns the list only closes it.
        Node* hit = hitTest(pointer_);
        if (hit == owner) {
            updateHover(hit);
            return;
        }
    }
    Node* hit = hitTest(pointer_);
    updateHover(hit);
    pressed_ = hit ? hit->shared_from_this() : nullptr;
    pressFocus(hit);
    if (hit) setButtonState(*hit, Button::State::Down);
    Event e;
    e.type = EventType::Press;
    e.stagePoint = pointer_;
    auto keep = pressed_;
    bubble(hit, e);
    if (keep && keep->onStage()) {
        if (auto* combo = dynamic_cast<ComboBox*>(keep.get())) combo->toggleFromPointer();
        else if (auto* picker = dynamic_cast<ColorPicker*>(keep.get())) picker->toggleFromPointer();
    }
}

void Stage::pressFocus(Node* hit) {
    auto* field = dynamic_cast<TextField*>(hit);
    setFocus(field && field->input() ? field : nullptr);
}

void Stage::pointerMove(double x, double y) {
    pointer_ = {x, y};
    if (dragged_) {
        if (Clip* parent = dragged_->parent()) {
            Point inParent = parent->globalToLocal(pointer_);
            dragged_->setPosition(inParent.x + dragOffset_.x, inParent.y + dragOffset_.y);
        } else {
            dragged_->setPosition(x + dragOffset_.x, y + dragOffset_.y);
        }
    }
    if (popup_ && (pressInPopup_ || popup_->popupBounds().contains(pointer_))) {
        popup_->popupMove(pointer_);
        if (pressInPopup_) return;
    }
    Node* hit = hitTest(pointer_);
    updateHover(hit);
    if (pressed_) setButtonState(*pressed_, hit == pressed_.get() ? Button::State::Down : Button::State::Up);
    Event e;
    e.type = EventType::Move;
    e.stagePoint = pointer_;
    bubble(hit, e);
}

void Stage::pointerUp(double x, double y) {
    pointer_ = {x, y};
    if (pressInPopup_) {
        pressInPopup_ = false;
        if (popup_) popup_->popupRelease(pointer_);
        updateHover(hitTest(pointer_));
        return;
    }
    Node* hit = hitTest(pointer_);
    auto pressed = std::move(pressed_);
    pressed_.reset();
    Event release;
    release.type = EventType::Release;
    release.stagePoint = pointer_;
    if (pressed) {
        bool clicked = false;
        for (Node* n = hit; n; n = n->parent())
            if (n == pressed.get()) clicked = true;
        setButtonState(*pressed, clicked ? Button::State::Over : Button::State::Up);
        bubble(pressed.get(), release);
        if (clicked) {
            Event click;
            click.type = EventType::Click;
            click.stagePoint = pointer_;
            bubble(pressed.get(), click);
        }
    } else {
        bubble(hit, release);
    }
    updateHover(hitTest(pointer_));
}

void Stage::wheel(double rows) {
    if (popup_ && popup_->popupBounds().contains(pointer_)) popup_->popupWheel(rows);
}

Cursor Stage::cursor() const {
    if (popup_ && popup_->popupBounds().contains(pointer_)) return Cursor::Hand;
    for (auto it = hovered_.rbegin(); it != hovered_.rend(); ++it) {
        if ((*it)->handCursor()) return Cursor::Hand;
        if (auto* t = dynamic_cast<TextField*>(it->get()); t && t->input()) return Cursor::Text;
    }
    return Cursor::Arrow;
}

void Stage::startDrag(Node& node) {
    dragged_ = node.shared_from_this();
    Rect b = node.boundsInParent();
    Point centre = b.centre();
    dragOffset_ = {node.x() - centre.x, node.y() - centre.y};
    Point at = node.parent() ? node.parent()->globalToLocal(pointer_) : pointer_;
    node.setPosition(at.x + dragOffset_.x, at.y + dragOffset_.y);
}

void Stage::stopDrag() { dragged_.reset(); }

void Stage::openPopup(Popup* popup) {
    if (popup_ == popup) return;
    if (popup_) {
        Popup* old = popup_;
        popup_ = nullptr;
        old->popupClosed();
    }
    popup_ = popup;
    pressInPopup_ = false;
    markChanged();
}

void Stage::closePopup(Popup* popup) {
    if (popup_ != popup) return;
    popup_ = nullptr;
    pressInPopup_ = false;
    markChanged();
}

// ---- Keys ------------------------------------------------------------------

void Stage::onKeyDown(std::string key, std::function<void(Event&)> handler) {
    for (auto& l : keyListeners_) {
        if (l.key == key) {
            l.handler = std::move(handler);
            return;
        }
    }
    keyListeners_.push_back({std::move(key), std::move(handler)});
}

bool Stage::keyDown(Key key, std::uint32_t charCode) {
    Event e;
    e.type = EventType::KeyDown;
    e.key = key;
    e.charCode = charCode ? charCode : key == Key::Enter ? 13u : key == Key::Tab ? 9u : key == Key::Backspace ? 8u : 0u;
    e.stagePoint = pointer_;
    auto field = focus_;
    if (field && !field->onStage()) {
        setFocus(nullptr);
        field.reset();
    }
    if (field) bubble(field.get(), e);
    e.propagationStopped = false;
    e.currentTarget = nullptr;
    if (!field) e.target = nullptr;
    auto listeners = keyListeners_;
    for (auto& l : listeners) l.handler(e);
    if (e.defaultPrevented) return true;
    if (key == Key::Tab) moveFocus(false);
    else if (key == Key::Backspace && field && field->input() && field->backspace()) field->dispatchChange();
    return false;
}

void Stage::textInput(const std::string& utf8) {
    auto field = focus_;
    if (!field || !field->input() || !field->onStage()) return;
    if (field->typeText(utf8)) field->dispatchChange();
}

void Stage::setFocus(TextField* field) {
    if (focus_.get() == field) return;
    auto old = focus_;
    focus_ = field ? std::static_pointer_cast<TextField>(field->shared_from_this()) : nullptr;
    markChanged();
    if (old) {
        Event e;
        e.type = EventType::FocusOut;
        e.target = e.currentTarget = old.get();
        old->dispatch(e);
    }
    if (focus_) {
        auto now = focus_;
        Event e;
        e.type = EventType::FocusIn;
        e.target = e.currentTarget = now.get();
        now->dispatch(e);
    }
}

void Stage::moveFocus(bool backwards) {
    if (!root_) return;
    // Input fields in tree order, depth first, bottom child first.
    std::vector<TextField*> fields;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (!n.visible()) return;
        if (auto* t = dynamic_cast<TextField*>(&n); t && t->input() && t->mouseEnabled()) fields.push_back(t);
        if (auto* c = dynamic_cast<Clip*>(&n))
            for (auto& k : c->children()) walk(*k);
    };
    walk(*root_);
    if (fields.empty()) return;
    std::stable_sort(fields.begin(), fields.end(), [](TextField* a, TextField* b) {
        int ia = a->tabIndex() < 0 ? INT32_MAX : a->tabIndex();
        int ib = b->tabIndex() < 0 ? INT32_MAX : b->tabIndex();
        return ia < ib;
    });
    auto it = std::find(fields.begin(), fields.end(), focus_.get());
    std::size_t i;
    if (it == fields.end()) i = backwards ? fields.size() - 1 : 0;
    else {
        std::size_t at = std::size_t(it - fields.begin());
        i = backwards ? (at + fields.size() - 1) % fields.size() : (at + 1) % fields.size();
    }
    setFocus(fields[i]);
}

void Stage::nodeLeft(Node& node) {
    if (pressed_ && isWithin(pressed_.get(), node)) pressed_.reset();
    if (dragged_ && isWithin(dragged_.get(), node)) dragged_.reset();
    if (focus_ && isWithin(focus_.get(), node)) setFocus(nullptr);
    std::erase_if(hovered_, [&](const auto& n) { return isWithin(n.get(), node); });
    if (popup_ && isWithin(popupNode(popup_), node)) {
        Popup* p = popup_;
        popup_ = nullptr;
        p->popupClosed();
    }
}

}  // namespace stage
