// The stage: the root of the clip tree, its clock, its tweens and waits,
// and the delivery of pointer and key input.
//
// Nothing here moves by itself: time passes only in advance(), input comes
// only through the pointer and key calls. That keeps every behaviour
// deterministic and testable in microseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/library.h"
#include "stage/popup.h"
#include "stage/text_field.h"
#include "stage/tween.h"

namespace stage {

enum class Cursor { Arrow, Hand, Text };

class Stage {
public:
    static constexpr double width = 1024;
    static constexpr double height = 600;
    static constexpr int framesPerSecond = 24;

    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Library& library() { return library_; }
    const Library& library() const { return library_; }

    /// Makes the root clip of the class and starts it (its frame 1 set-up runs).
    Clip& setRoot(const std::string& className);
    /// Uses a clip made elsewhere (tests) as the root, and starts it. A
    /// root it replaces leaves the tree: its visits end.
    Clip& setRoot(std::shared_ptr<Clip> root);
    Clip* root() const { return root_.get(); }
    /// Resolves a dotted path of instance names from the root ("" is the root).
    Node* find(std::string_view dottedPath) const;

    // ---- Clock -----------------------------------------------------------

    /// Moves the clock on: timeline ticks (24 a second) and the starts and
    /// ends of tweens and waits run in time order; completions that fall on
    /// the same moment run in the order the tweens were made.
    void advance(double seconds);
    Ticks now() const { return now_; }
    double seconds() const { return double(now_) / ticksPerSecond; }
    /// True while something will change without input: a running tween or
    /// wait, or a playing clip with more than one frame.
    bool animating() const;

    /// A tween of a node over `seconds`.
    Tween tween(Node& target, double seconds);
    /// A one-shot wait: `done` runs after `seconds`, unless cancelled.
    TweenHandle wait(double seconds, std::function<void()> done);
    /// A one-shot wait that belongs to a visit: when the visit ends first,
    /// the wait is dropped (it never runs and no longer counts as animating).
    TweenHandle wait(double seconds, std::function<void()> done, const Visit& owner);
    void cancelTweensOf(const Node& target) { tweens_.cancelAllOf(target); }
    std::size_t tweenCount() const { return tweens_.size(); }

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

    /// The node follows the pointer with the centre of its bounds on it,
    /// until stopDrag().
    void startDrag(Node& node);
    void stopDrag();
    Node* dragging() const { return dragged_.get(); }

    /// A combo box or colour picker list open above everything.
    void openPopup(Popup* popup);
    void closePopup(Popup* popup);
    Popup* popup() const { return popup_; }

    // ---- Keys ------------------------------------------------------------

    /// Key-down on the whole app; the listeners may prevent the default.
    void onKeyDown(std::string key, std::function<void(Event&)> handler);
    /// A key press: to the focused field first (character code), then to
    /// the app's listeners (key code). Returns true when a listener
    /// prevented the key's default action.
    bool keyDown(Key key, std::uint32_t charCode = 0);
    /// Keyboard text into the focused input field.
    void textInput(const std::string& utf8);

    TextField* focus() const { return focus_.get(); }
    void setFocus(TextField* field);
    /// The next (or previous) input field in tab order.
    void moveFocus(bool backwards = false);

    // ---- Drawing ---------------------------------------------------------

    /// Grows whenever something drawn changes; the window draws again only then.
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }
    /// Tells whether art covers a point in its own box (the renderer knows
    /// the shapes; without it the whole box counts).
    using ArtHitTest = std::function<bool(const ArtRef& art, Point inArtBox)>;
    void setArtHitTest(ArtHitTest test) { artHitTest_ = std::move(test); }
    bool artHits(const ArtRef& art, Point local) const;

    /// Called when a node leaves the tree, so the stage drops what it held.
    void nodeLeft(Node& node);

private:
    std::shared_ptr<TweenState> addWait(double seconds, std::function<void()> done);
    void tickTimelines();
    Node* hitIn(Node& node, Point stagePoint, const Matrix& parentToStage) const;
    void bubble(Node* target, Event& event);
    void updateHover(Node* hit);
    std::vector<std::shared_ptr<Node>> chainOf(Node* node) const;
    void pressFocus(Node* hit);

    Library library_;
    std::shared_ptr<Clip> root_;
    TweenEngine tweens_;
    Ticks now_ = 0;
    std::int64_t ticksDone_ = 0;
    std::uint64_t version_ = 1;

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
    std::shared_ptr<TextField> focus_;
    ArtHitTest artHitTest_;
};

}  // namespace stage
