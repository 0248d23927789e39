/*
 * Turns pointer, key and text input into events on the node tree, and keeps the state that spans
 * them: the pressed, hovered, dragged and focused nodes, the open popup and a stack of open
 * panels. Pointer input is offered to an open popup first, then hit-tested from the root, and the
 * event bubbles from the node found up to the root. A key passes a fixed row of takers: popup,
 * topmost panel for Escape, focused node, listeners, and last the router's own focus moves and
 * clicks. Listeners may change the tree while they run, so nodes are held by shared pointers
 * meanwhile, and nodeLeft drops state that points into a departing subtree.
 */
#include "stage/input_router.h"

#include <algorithm>
#include <cstdint>

#include "stage/clip.h"
#include "stage/stage.h"
#include "stage/tab_order.h"
#include "stage/text_field.h"

namespace stage {

namespace {

// A node counts as within itself, and a null candidate is within nothing, so callers may pass a
// focus or popup owner that is not there.
bool isWithin(const Node* candidate, const Node& ancestor) {
    for (const Node* n = candidate; n; n = n->parent())
        if (n == &ancestor) return true;
    return false;
}

// Casts across to the node side of the popup's object; the result is null when that object is not
// a Node.
Node* popupNode(Popup* p) { return dynamic_cast<Node*>(p); }

// Root first, the node itself last; empty for null. The shared pointers keep the whole path alive
// while listeners run.
std::vector<std::shared_ptr<Node>> chainOf(Node* node) {
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = node; n; n = n->parent()) chain.push_back(n->shared_from_this());
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// ---- Hit testing -------------------------------------------------------------

struct Hit {
    Node* target = nullptr;
    // True with a null target when a shape was hit: the enclosing clip then takes the hit in its
    // place.
    bool covered = false;
};

// A missing mask, or one without graphics, hides nothing. A mask whose graphics hold no filled
// rectangle lets no point through.
bool insideMask(const Node& node, Point stagePoint) {
    const Node* mask = node.mask();
    if (!mask || !mask->graphicsIfAny()) return true;
    Point local = mask->globalToLocal(stagePoint);
    for (const auto& r : mask->graphicsIfAny()->fills())
        if (r.contains(local)) return true;
    return false;
}

bool coversSubtree(const Node& node, Point stagePoint, const Matrix& parentToStage);

// The point stays in stage coordinates all the way down; each level extends the matrix and inverts
// it to test its own content.
Hit hitNode(Node& node, Point p, const Matrix& parentToStage) {
    if (!node.visible() || node.isMask() || !insideMask(node, p)) return {};
    Matrix m = parentToStage * node.transform();
    // A node that ignores the pointer is transparent to it: the pointer
    // reaches what lies beneath, though its own children may still take it.
    const bool enabled = node.mouseEnabled();
    bool covered = false;
    if (auto* clip = dynamic_cast<Clip*>(&node)) {
        if (!clip->mouseChildren()) {
            // With mouseChildren off, the children are not asked for targets: whatever they draw
            // counts as area of the clip itself.
            covered = enabled && coversSubtree(node, p, parentToStage);
        } else {
            auto kids = clip->children();  // a snapshot
            // From the last child to the first, so that the one drawn on top is asked first and
            // hides those below it.
            for (auto it = kids.rbegin(); it != kids.rend() && !covered; ++it) {
                Hit h = hitNode(**it, p, m);
                if (h.target) return h;
                // Covered without a target means a shape was hit. An enabled clip stops here and
                // becomes the target; a disabled one goes on to the children beneath.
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

// Differs from hitNode in that it ignores whether descendants accept the pointer and names no
// target, so the order of the children does not matter.
bool coversSubtree(const Node& node, Point p, const Matrix& parentToStage) {
    if (!node.visible() || node.isMask() || !insideMask(node, p)) return false;
    Matrix m = parentToStage * node.transform();
    if (node.hitsContent(m.inverted().apply(p))) return true;
    if (auto* clip = dynamic_cast<const Clip*>(&node))
        for (const auto& k : clip->children())
            if (coversSubtree(*k, p, m)) return true;
    return false;
}

}  // namespace

Node* InputRouter::hitTest(Point p) const {
    Clip* root = stage_.root();
    if (!root) return nullptr;
    return hitNode(*root, p, Matrix{}).target;
}

// ---- Pointer ---------------------------------------------------------------

void InputRouter::bubble(Node* target, Event& event) {
    if (!target) return;
    auto chain = chainOf(target);  // held, so a listener may change the tree
    event.target = target;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        event.currentTarget = it->get();
        (*it)->dispatch(event);
        // Checked after the node's own dispatch, so stopping the event keeps it from the ancestors
        // only.
        if (event.propagationStopped) break;
    }
}

// Compares the old and new chains, so nodes in both hear nothing. Moving from A/B/C to A/B/D sends
// Out to C and Over to D, and leaves A and B alone. Out runs from the innermost node outwards,
// Over from the outermost inwards. A null hit empties the chain, so every node hovered before gets
// Out.
void InputRouter::updateHover(Node* hit) {
    auto next = chainOf(hit);
    auto contains = [](const std::vector<std::shared_ptr<Node>>& v, const Node* n) {
        return std::any_of(v.begin(), v.end(), [&](const auto& p) { return p.get() == n; });
    };
    auto previous = hovered_;
    // Replaced before any listener runs: the loops below use local copies, so nodeLeft may erase
    // from hovered_ during a dispatch.
    hovered_ = next;
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        if (contains(next, it->get())) continue;
        // The look of a held node is left to pointerMove, which sets it after its own hit test.
        if (pressed_ != *it) (*it)->showPointerState(PointerState::Up);
        Event e;
        e.type = EventType::Out;
        e.target = e.currentTarget = it->get();
        e.stagePoint = pointer_;
        (*it)->dispatch(e);
    }
    for (auto& n : next) {
        if (contains(previous, n.get())) continue;
        n->showPointerState(pressed_ == n ? PointerState::Down : PointerState::Over);
        Event e;
        e.type = EventType::Over;
        e.target = e.currentTarget = n.get();
        e.stagePoint = pointer_;
        n->dispatch(e);
    }
}

void InputRouter::pointerDown(double x, double y) {
    pointer_ = {x, y};
    showFocusRing(false);  // as desktops do: the ring is for the keyboard
    if (popup_) {
        Node* owner = popupNode(popup_);
        if (owner && owner->onStage() && popup_->popupBounds().contains(pointer_)) {
            // From here until the release, moves go to the popup even outside its bounds, and the
            // nodes beneath get none.
            pressInPopup_ = true;
            popup_->popupPress(pointer_);
            return;
        }
        Popup* closing = popup_;
        // Cleared before the call, so that a popup which calls closePopup from popupClosed finds
        // nothing left to close.
        popup_ = nullptr;
        closing->popupClosed();
        // A press on the node that owns the popup only closes it.
        Node* hit = hitTest(pointer_);
        if (hit == owner) {
            updateHover(hit);
            return;
        }
    }
    Node* hit = hitTest(pointer_);
    // A press may come without a move before it, so Over is sent here, ahead of Press.
    updateHover(hit);
    pressed_ = hit ? hit->shared_from_this() : nullptr;
    pressFocus(hit);
    if (hit) hit->showPointerState(PointerState::Down);
    Event e;
    e.type = EventType::Press;
    e.stagePoint = pointer_;
    // A Press listener may remove the node, and nodeLeft then resets pressed_. This copy keeps the
    // node alive for the onStage test below.
    auto keep = pressed_;
    bubble(hit, e);
    if (keep && keep->onStage()) keep->pressDefault();
}

// A press on empty stage, or on a node that takes no focus, clears the focus.
void InputRouter::pressFocus(Node* hit) { setFocus(hit && hit->takesFocus() ? hit : nullptr); }

void InputRouter::pointerMove(double x, double y) {
    pointer_ = {x, y};
    if (dragged_) {
        // Positions are in the parent's coordinates, so the pointer is converted first; the offset
        // from startDrag keeps the node's centre under it.
        if (Clip* parent = dragged_->parent()) {
            Point inParent = parent->globalToLocal(pointer_);
            dragged_->setPosition(inParent.x + dragOffset_.x, inParent.y + dragOffset_.y);
        } else {
            dragged_->setPosition(x + dragOffset_.x, y + dragOffset_.y);
        }
    }
    if (popup_ && (pressInPopup_ || popup_->popupBounds().contains(pointer_))) {
        popup_->popupMove(pointer_);
        // Only a press begun in the popup withholds the move; plain hovering over the popup also
        // reaches the nodes beneath.
        if (pressInPopup_) return;
    }
    Node* hit = hitTest(pointer_);
    updateHover(hit);
    if (pressed_) pressed_->showPointerState(hit == pressed_.get() ? PointerState::Down : PointerState::Up);
    Event e;
    e.type = EventType::Move;
    e.stagePoint = pointer_;
    bubble(hit, e);
}

void InputRouter::pointerUp(double x, double y) {
    pointer_ = {x, y};
    if (pressInPopup_) {
        pressInPopup_ = false;
        // The popup may have gone during the press, through nodeLeft for one, which leaves the
        // flag set. The release still ends here and reaches no node.
        if (popup_) popup_->popupRelease(pointer_);
        updateHover(hitTest(pointer_));
        return;
    }
    Node* hit = hitTest(pointer_);
    // Moved out before any listener runs, so the router holds no press during Release and Click,
    // while the local pointer keeps the node alive.
    auto pressed = std::move(pressed_);
    pressed_.reset();
    Event release;
    release.type = EventType::Release;
    release.stagePoint = pointer_;
    if (pressed) {
        bool clicked = false;
        // A release over a descendant of the pressed node still clicks. Press a clip's own area
        // and release on its child: the clip gets Click. Press the child and release on the clip:
        // the child gets Release only.
        for (Node* n = hit; n; n = n->parent())
            if (n == pressed.get()) clicked = true;
        pressed->showPointerState(clicked ? PointerState::Over : PointerState::Up);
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
    // The listeners may have changed the tree, so the earlier hit no longer serves. A panel opened
    // by the click takes the focus right after.
    updateHover(hitTest(pointer_));
    followPanels();
}

// Only an open popup under the pointer takes the wheel; otherwise nothing happens.
void InputRouter::wheel(double rows) {
    if (popup_ && popup_->popupBounds().contains(pointer_)) popup_->popupWheel(rows);
}

Cursor InputRouter::cursor() const {
    if (popup_ && popup_->popupBounds().contains(pointer_)) return Cursor::Hand;
    // Innermost first: the first node that wants something other than the arrow decides, so a
    // plain child shows the cursor of its parent.
    for (auto it = hovered_.rbegin(); it != hovered_.rend(); ++it)
        if (Cursor wanted = (*it)->pointerCursor(); wanted != Cursor::Arrow) return wanted;
    return Cursor::Arrow;
}

// Centres the node on the pointer at once. With bounds centred on (50, 20) and the node at (30,
// 10), the offset is (-20, -10); a pointer at (100, 100) puts the node at (80, 90) and its centre
// at (100, 100).
void InputRouter::startDrag(Node& node) {
    dragged_ = node.shared_from_this();
    Rect b = node.boundsInParent();
    Point centre = b.centre();
    dragOffset_ = {node.x() - centre.x, node.y() - centre.y};
    Point at = node.parent() ? node.parent()->globalToLocal(pointer_) : pointer_;
    node.setPosition(at.x + dragOffset_.x, at.y + dragOffset_.y);
}

// At most one popup is open; the previous one is told that it closed before the new one takes its
// place.
void InputRouter::openPopup(Popup* popup) {
    if (popup_ == popup) return;
    if (popup_) {
        Popup* old = popup_;
        popup_ = nullptr;
        old->popupClosed();
    }
    popup_ = popup;
    pressInPopup_ = false;
    stage_.markChanged();
}

// Does not call popupClosed, so a caller other than the popup must do so itself, as routeKey does.
// A popup that is not the open one is ignored.
void InputRouter::closePopup(Popup* popup) {
    if (popup_ != popup) return;
    popup_ = nullptr;
    pressInPopup_ = false;
    stage_.markChanged();
}

// ---- Keys ------------------------------------------------------------------

void InputRouter::onKeyDown(std::string key, std::function<void(Event&)> handler) {
    // A handler added again under its key is replaced in place and keeps its turn in the calling
    // order.
    for (auto& l : keyListeners_) {
        if (l.key == key) {
            l.handler = std::move(handler);
            return;
        }
    }
    keyListeners_.push_back({std::move(key), std::move(handler)});
}

bool InputRouter::keyDown(Key key, std::uint32_t charCode, bool shift, bool alt) {
    const bool used = routeKey(key, charCode, shift, alt);
    // The key may have opened or closed a panel, so the focus is settled again before the next
    // input.
    followPanels();
    return used;
}

bool InputRouter::routeKey(Key key, std::uint32_t charCode, bool shift, bool alt) {
    Event e;
    e.type = EventType::KeyDown;
    e.key = key;
    // A code given by the caller wins; with 0, Enter, Tab and Backspace get their control codes.
    e.charCode = charCode ? charCode : key == Key::Enter ? 13u : key == Key::Tab ? 9u : key == Key::Backspace ? 8u : 0u;
    e.shift = shift;
    e.alt = alt;
    e.stagePoint = pointer_;
    // Must come before focus_ is read: a panel closed since the last input may give the focus back
    // here.
    followPanels();
    auto focused = focus_;
    if (focused && !focused->onStage()) {
        setFocus(nullptr);
        focused.reset();
    }
    // An open list takes its keys first; Tab closes it and goes on.
    if (popup_) {
        Node* owner = popupNode(popup_);
        if (owner && owner->onStage() && popup_->popupKey(e)) {
            showFocusRing(true);
            return true;
        }
        // Reached when the popup did not use the key. Escape ends here, while Tab goes on to move
        // the focus; other keys continue with the popup still open.
        if (key == Key::Tab || key == Key::Escape) {
            Popup* closing = popup_;
            closePopup(closing);
            closing->popupClosed();
            if (key == Key::Escape) return true;
        }
    }
    // Escape closes the topmost panel; with none open it goes on as the
    // device's back key.
    if (key == Key::Escape) {
        if (Clip* root = stage_.root())
            if (Clip* panel = topmostScope(*root); panel && panel->dismissScope()) return true;
    }
    if (focused && focused->keyAction(e)) {
        showFocusRing(true);
        return true;
    }
    if (focused) bubble(focused.get(), e);
    // stopPropagation holds back only the ancestors, so the router's key listeners still hear the
    // key. defaultPrevented is kept, from either kind of listener.
    e.propagationStopped = false;
    e.currentTarget = nullptr;
    if (!focused) e.target = nullptr;
    // A copy, since a handler may register others and so move the vector's storage.
    auto listeners = keyListeners_;
    for (auto& l : listeners) l.handler(e);
    // Skips the focused node's default as well as the router's focus moves and clicks, and reports
    // the key as used.
    if (e.defaultPrevented) return true;
    if (focused) focused->keyDefault(key);
    return ownKeyUse(e, focused);
}

namespace {

bool typesText(const Node* focused) {
    auto* field = dynamic_cast<const TextField*>(focused);
    return field && field->input() && field->onStage();
}

bool isSpace(const Event& e) { return e.key == Key::Character && e.charCode == ' '; }

}  // namespace

// Tells whether the router used the key. False for an arrow in an input field means only that the
// focus did not move: the field has already had the key through keyDefault.
bool InputRouter::ownKeyUse(const Event& e, const std::shared_ptr<Node>& focused) {
    switch (e.key) {
        case Key::Tab:
            moveFocus(e.shift);
            return true;
        case Key::Left:
        case Key::Up:
        case Key::Right:
        case Key::Down:
            // An input field keeps its arrows; elsewhere they move by direction.
            if (typesText(focused.get())) return false;
            moveFocusToward(e.key == Key::Left    ? Direction::Left
                            : e.key == Key::Right ? Direction::Right
                            : e.key == Key::Up    ? Direction::Up
                                                  : Direction::Down);
            return true;
        default: break;
    }
    if (!focused || !(e.key == Key::Enter || isSpace(e))) return false;
    // Such a node gets a bare Click, without the Press and Release that activate sends.
    if (focused->clicksOnKey(e) && isReachable(*focused, *this)) {
        Event click;
        click.type = EventType::Click;
        click.stagePoint = focused->stageBounds().centre();
        bubble(focused.get(), click);
        showFocusRing(true);
        return true;
    }
    // A control covered or switched off since it took the focus (a card
    // under the activity it opened) takes no key.
    if (typesText(focused.get()) || !focused->keyReachable() || !isReachable(*focused, *this)) return false;
    activate(*focused);
    showFocusRing(true);
    return true;
}

// Plays a whole pointer click at the node's centre, in the order a real one has. The pressed,
// hovered and focused state stays untouched. The node is held throughout, and pressDefault is
// skipped if a Press listener took it off the stage.
void InputRouter::activate(Node& node) {
    auto keep = node.shared_from_this();
    const Point at = node.stageBounds().centre();
    Event press;
    press.type = EventType::Press;
    press.stagePoint = at;
    bubble(keep.get(), press);
    if (keep->onStage()) keep->pressDefault();
    Event release;
    release.type = EventType::Release;
    release.stagePoint = at;
    bubble(keep.get(), release);
    Event click;
    click.type = EventType::Click;
    click.stagePoint = at;
    bubble(keep.get(), click);
}

void InputRouter::textInput(const std::string& utf8) {
    followPanels();
    auto focused = focus_;
    // Drops only the local copy; focus_ itself is cleared by the next key.
    if (focused && !focused->onStage()) focused.reset();
    if (focused) focused->textInputDefault(utf8);
    if (typesText(focused.get())) return;  // an input field takes it alone
    auto listeners = textListeners_;
    for (auto& l : listeners)
        if (l.active()) l.handler(utf8);
}

void InputRouter::onTextInput(std::string key, std::function<bool()> active,
                              std::function<void(const std::string&)> handler) {
    for (auto& l : textListeners_) {
        if (l.key == key) {
            l.active = std::move(active);
            l.handler = std::move(handler);
            return;
        }
    }
    textListeners_.push_back({std::move(key), std::move(active), std::move(handler)});
}

// Asks the same conditions as textInput: a focused input field, or a listener whose condition
// holds now.
bool InputRouter::wantsText() const {
    if (typesText(focus_.get())) return true;
    for (auto& l : textListeners_)
        if (l.active()) return true;
    return false;
}

void InputRouter::setFocus(Node* node) {
    if (focus_.get() == node) return;
    auto old = focus_;
    // Changed before either event goes out, so a FocusOut listener already finds the new holder.
    focus_ = node ? node->shared_from_this() : nullptr;
    // A keypad's key is no Tab stop: Tab goes on from the box it types into.
    if (node && node->tabReachable()) lastFocusArea_ = stageArea(*node);
    stage_.markChanged();
    if (old) {
        old->showFocus(false);
        Event e;
        e.type = EventType::FocusOut;
        e.target = e.currentTarget = old.get();
        old->dispatch(e);
    }
    if (focus_) {
        auto now = focus_;
        now->showFocus(true);
        Event e;
        e.type = EventType::FocusIn;
        e.target = e.currentTarget = now.get();
        now->dispatch(e);
    }
}

void InputRouter::moveFocus(bool backwards) {
    Clip* root = stage_.root();
    if (!root) return;
    showFocusRing(true);
    auto stops = tabStops(*root, *this);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), focus_.get());
    std::size_t i;
    if (it == stops.end() && lastFocusArea_) {
        // The focused control has gone: go on from where it stood.
        std::vector<Rect> boxes;
        for (Node* n : stops) boxes.push_back(stageArea(*n));
        // The lost control's box goes in last, so its index is stops.size(), which no real stop
        // has.
        boxes.push_back(*lastFocusArea_);
        auto order = readingOrder(boxes);
        std::size_t at = std::size_t(std::find(order.begin(), order.end(), stops.size()) - order.begin());
        std::vector<std::size_t> around(order.begin(), order.end());
        around.erase(around.begin() + std::ptrdiff_t(at));
        // Stops with a tab index come first whatever their place: keep the
        // reading position among the others.
        std::size_t k = backwards ? (at + around.size() - 1) % around.size() : at % around.size();
        i = around[k];
    } else if (it == stops.end()) i = backwards ? stops.size() - 1 : 0;
    else {
        std::size_t at = std::size_t(it - stops.begin());
        i = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    setFocus(stops[i]);
}

namespace {

// The nearest enclosing region wins; the node's own region counts only when no ancestor is one.
// Null gives null.
Clip* regionOf(Node* node) {
    for (Clip* c = node ? node->parent() : nullptr; c; c = c->parent())
        if (c->arrowRegion()) return c;
    if (auto* c = dynamic_cast<Clip*>(node); c && c->arrowRegion()) return c;
    return nullptr;
}

}  // namespace

void InputRouter::moveFocusToward(Direction direction) {
    Clip* root = stage_.root();
    if (!root) return;
    // With no usable focus there is no place to measure from, so the arrows act like Tab: left and
    // up go backwards, right and down forwards.
    if (!focus_ || !focus_->onStage() || !isReachable(*focus_, *this)) {
        moveFocus(direction == Direction::Left || direction == Direction::Up);
        return;
    }
    showFocusRing(true);
    Clip* region = regionOf(focus_.get());
    // Remembered for arrow-only controls that stand outside any region: from them, the arrows lead
    // back into the region used last, if it is still on stage.
    if (region) arrowRegion_ = std::static_pointer_cast<Clip>(region->shared_from_this());
    else if (focus_->tabStop() == TabStop::Arrows) {
        auto kept = arrowRegion_.lock();
        if (kept && kept->onStage()) region = kept.get();
    }
    std::vector<Node*> candidates;
    std::vector<Rect> areas;
    for (Node* n : tabStops(*root, *this, true)) {
        if (n == focus_.get()) continue;
        // Inside a region, only its own nodes and arrow-only controls are candidates, so the
        // arrows do not wander to the rest of the screen.
        if (region && n->tabStop() != TabStop::Arrows && !isWithin(n, *region)) continue;
        candidates.push_back(n);
        areas.push_back(stageArea(*n));
    }
    // candidates and areas run in parallel, so the index fits both. With nothing in that direction
    // the focus stays.
    if (auto i = nearestToward(stageArea(*focus_), direction, areas)) setFocus(candidates[*i]);
}

// Keeps openPanels_ as a stack of the panels seen, each with the node that had the focus before
// it. Calling it again without a change does nothing, so it can run around each input.
void InputRouter::followPanels() {
    Clip* root = stage_.root();
    if (!root) return;
    Clip* top = topmostScope(*root);
    // Panels closed since: each gives the focus back, the last opened first.
    while (!openPanels_.empty()) {
        auto panel = openPanels_.back().panel.lock();
        if (panel && panel->onStage()) break;
        auto back = openPanels_.back().giveBack.lock();
        openPanels_.pop_back();
        // The focus goes back only if it is gone or still inside the closed panel; one that has
        // moved elsewhere since is left alone.
        const bool lost = !focus_ || !focus_->onStage() || (panel && isWithin(focus_.get(), *panel));
        if (lost && back && back->onStage()) setFocus(back.get());
    }
    if (!top) return;
    // A panel already on the stack does not take the focus a second time, so the focus may leave
    // it while it is open.
    for (auto& o : openPanels_)
        if (o.panel.lock().get() == top) return;
    if ((focus_ && isWithin(focus_.get(), *top)) || !top->scopeTakesFocus()) {
        // Nothing was taken from anyone, so there is nothing to give back when this panel closes.
        openPanels_.push_back({std::static_pointer_cast<Clip>(top->shared_from_this()), {}});
        return;
    }
    // Its first field when it has one, else its first control; a panel
    // still sliding in, with nothing to reach yet, is taken up later.
    auto stops = tabStops(*root, *this);
    if (stops.empty()) return;
    Node* first = stops.front();
    for (Node* n : stops)
        if (n->takesFocus()) {
            first = n;
            break;
        }
    // Recorded before setFocus, while focus_ is still the node to return to.
    openPanels_.push_back({std::static_pointer_cast<Clip>(top->shared_from_this()), focus_});
    setFocus(first);
}

// The area itself counts as well as its descendants. When it holds no stop, the focus stays where
// it was.
bool InputRouter::focusFirstIn(Node& area) {
    Clip* root = stage_.root();
    if (!root) return false;
    for (Node* n : tabStops(*root, *this))
        if (isWithin(n, area)) {
            setFocus(n);
            return true;
        }
    return false;
}

void InputRouter::showFocusRing(bool shown) {
    if (focusRing_ == shown) return;
    focusRing_ = shown;
    // Without a focused node no ring is drawn, so the picture has not changed.
    if (focus_) stage_.markChanged();
}

Node* InputRouter::focusShown() const {
    // No ring around what lies under another screen now.
    return focusRing_ && focus_ && focus_->onStage() && isReachable(*focus_, *this) ? focus_.get() : nullptr;
}

// Climbs parent links from each held node, so it must be called while the links inside the leaving
// subtree still stand. setFocus sends FocusOut to the departing node.
void InputRouter::nodeLeft(Node& node) {
    if (pressed_ && isWithin(pressed_.get(), node)) pressed_.reset();
    if (dragged_ && isWithin(dragged_.get(), node)) dragged_.reset();
    if (focus_ && isWithin(focus_.get(), node)) setFocus(nullptr);
    std::erase_if(hovered_, [&](const auto& n) { return isWithin(n.get(), node); });
    // popup_ is a plain pointer that keeps nothing alive, so it must be dropped before its owner
    // can be destroyed.
    if (popup_ && isWithin(popupNode(popup_), node)) {
        Popup* p = popup_;
        popup_ = nullptr;
        p->popupClosed();
    }
}

}  // namespace stage
