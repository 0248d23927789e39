// The routing of pointer and key input through the clip tree: hit testing,
// hover, press, release and click, dragging, the open popup, the keyboard
// focus and the app's key listeners.
//
// The router knows nodes, not controls: what a control shows or does when
// the pointer or a key reaches it, each node answers itself (Node's
// showPointerState, pressDefault, pointerCursor, takesFocus, keyDefault...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/events.h"
#include "stage/geometry.h"
#include "stage/node.h"
#include "stage/popup.h"
#include "stage/tab_order.h"

namespace stage {

class Stage;

class InputRouter {
public:
    explicit InputRouter(Stage& stage) : stage_(stage) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // ---- Pointer ---------------------------------------------------------

    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    /// Wheel or two-finger scroll; positive rows scroll down.
    void wheel(double rows);
    Point pointer() const { return pointer_; }
    bool pointerIsDown() const { return pressed_ != nullptr; }
    /// The deepest visible node that takes the pointer at a stage point.
    Node* hitTest(Point stagePoint) const;
    Cursor cursor() const;

    void startDrag(Node& node);
    void stopDrag() { dragged_.reset(); }
    Node* dragging() const { return dragged_.get(); }

    void openPopup(Popup* popup);
    void closePopup(Popup* popup);
    Popup* popup() const { return popup_; }

    // ---- Keys ------------------------------------------------------------

    void onKeyDown(std::string key, std::function<void(Event&)> handler);
    /// A key press: to the open popup, the focused node and the app's
    /// listeners; then, unless prevented, the keys' own use: Tab and the
    /// arrows move the focus, Space and Enter act on the focused control
    /// as a click would, Escape closes the topmost panel. Returns true when
    /// the key was prevented or used up here.
    bool keyDown(Key key, std::uint32_t charCode, bool shift = false, bool alt = false);
    void textInput(const std::string& utf8);
    /// Typed text that no focused input field takes goes to the listeners
    /// that are active then (an on-screen keypad that is shown). Adding
    /// again under the same key replaces.
    void onTextInput(std::string key, std::function<bool()> active, std::function<void(const std::string&)> handler);
    /// True when typed text has somewhere to go: a focused input field or
    /// an active text listener (the window turns text input on for it).
    bool wantsText() const;

    /// The node keys and typing go to first, or null.
    Node* focus() const { return focus_.get(); }
    void setFocus(Node* node);
    /// The next (or previous) control the keyboard reaches (tab_order.h).
    /// When the focused control has gone (hidden, switched off, covered),
    /// from where it was, not from the top.
    void moveFocus(bool backwards);
    /// An arrow: the nearest control that way on the screen (with a
    /// keypad's keys), within the activity the focus is in; nothing when
    /// none lies that way.
    void moveFocusToward(Direction direction);
    /// Follows the panels that keep the keyboard: one that has just come
    /// on top takes the focus (its first control) and, once it is gone,
    /// gives it back to what had it when it opened. Run after every input
    /// and every advance of the clock.
    void followPanels();
    /// The focus on the first control the keyboard reaches within `area`
    /// (in tab order); false, and the focus unchanged, when it has none.
    bool focusFirstIn(Node& area);
    /// The focused node when the focus is to be shown: a key has been used
    /// since the last pointer press, and the node can be reached now
    /// (shown, switched on, not covered).
    Node* focusShown() const;
    /// What Space or Enter does on a control: a press, a release and a
    /// click on it, as a pointer's would at its centre.
    void activate(Node& node);

    /// A node left the tree: drop the press, drag, focus, hover and popup
    /// held within it.
    void nodeLeft(Node& node);

private:
    void bubble(Node* target, Event& event);
    void updateHover(Node* hit);
    void pressFocus(Node* hit);
    void showFocusRing(bool shown);
    bool routeKey(Key key, std::uint32_t charCode, bool shift, bool alt);
    /// The keys' own use after the listeners; true when used.
    bool ownKeyUse(const Event& e, const std::shared_ptr<Node>& focused);

    Stage& stage_;
    Point pointer_;
    std::shared_ptr<Node> pressed_;
    std::vector<std::shared_ptr<Node>> hovered_;  // root first
    std::shared_ptr<Node> dragged_;
    Point dragOffset_;
    Popup* popup_ = nullptr;
    bool pressInPopup_ = false;

    struct KeyListener {
        std::string key;
        std::function<void(Event&)> handler;
    };
    std::vector<KeyListener> keyListeners_;
    struct TextListener {
        std::string key;
        std::function<bool()> active;
        std::function<void(const std::string&)> handler;
    };
    std::vector<TextListener> textListeners_;
    std::shared_ptr<Node> focus_;
    bool focusRing_ = false;
    /// Where the focus was last, on the stage, for a Tab after it went.
    std::optional<Rect> lastFocusArea_;
    /// The activity the arrows stay in, kept while the focus is on a key
    /// of a keypad outside it.
    std::weak_ptr<Clip> arrowRegion_;
    struct OpenPanel {
        std::weak_ptr<Clip> panel;
        std::weak_ptr<Node> giveBack;
    };
    std::vector<OpenPanel> openPanels_;
};

}  // namespace stage
