// The stage: the root of the clip tree, its clock, its tweens and waits,
// and the input router that delivers pointer and key input to the tree.
//
// Nothing here moves by itself: time passes only in advance(), input comes
// only through the pointer and key calls. That keeps every behaviour
// deterministic and testable in microseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/clip.h"
#include "stage/input_router.h"
#include "stage/library.h"
#include "stage/popup.h"
#include "stage/text_field.h"
#include "stage/tween.h"

namespace stage {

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
    /// When one-shot waits are all that will change without input (no tween
    /// moves a node, no clip plays): the seconds until the first of them is
    /// due, so that a main loop can sleep until then. Nullopt otherwise.
    std::optional<double> onlyWaitingFor() const;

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
    // Input goes through the router; these forward to it.

    InputRouter& input() { return input_; }
    const InputRouter& input() const { return input_; }

    void pointerDown(double x, double y) { input_.pointerDown(x, y); }
    void pointerMove(double x, double y) { input_.pointerMove(x, y); }
    void pointerUp(double x, double y) { input_.pointerUp(x, y); }
    /// Wheel or two-finger scroll; positive rows scroll down.
    void wheel(double rows) { input_.wheel(rows); }
    Point pointer() const { return input_.pointer(); }
    bool pointerIsDown() const { return input_.pointerIsDown(); }
    /// The deepest visible node that takes the pointer at a stage point.
    Node* hitTest(Point stagePoint) const { return input_.hitTest(stagePoint); }
    Cursor cursor() const { return input_.cursor(); }

    /// The node follows the pointer with the centre of its bounds on it,
    /// until stopDrag().
    void startDrag(Node& node) { input_.startDrag(node); }
    void stopDrag() { input_.stopDrag(); }
    Node* dragging() const { return input_.dragging(); }

    /// A combo box or colour picker list open above everything.
    void openPopup(Popup* popup) { input_.openPopup(popup); }
    void closePopup(Popup* popup) { input_.closePopup(popup); }
    Popup* popup() const { return input_.popup(); }

    // ---- Keys ------------------------------------------------------------

    /// Key-down on the whole app; the listeners may prevent the default.
    void onKeyDown(std::string key, std::function<void(Event&)> handler) {
        input_.onKeyDown(std::move(key), std::move(handler));
    }
    /// A key press: to the focused field first (character code), then to
    /// the app's listeners (key code). Returns true when a listener
    /// prevented the key's default action.
    bool keyDown(Key key, std::uint32_t charCode = 0, bool shift = false, bool alt = false) {
        return input_.keyDown(key, charCode, shift, alt);
    }
    /// Keyboard text into the focused input field.
    void textInput(const std::string& utf8) { input_.textInput(utf8); }

    /// The focused text field, or null (also when the focus is on a node
    /// of another kind).
    TextField* focus() const { return dynamic_cast<TextField*>(input_.focus()); }
    void setFocus(TextField* field) { input_.setFocus(field); }
    /// The next (or previous) control in tab order.
    void moveFocus(bool backwards = false) { input_.moveFocus(backwards); }

    // ---- Drawing ---------------------------------------------------------

    /// Grows whenever something drawn changes; the window draws again only then.
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }
    /// Tells whether art covers a point in its own box (the renderer knows
    /// the shapes; without it the whole box counts).
    using ArtHitTest = std::function<bool(const ArtRef& art, Point inArtBox)>;
    void setArtHitTest(ArtHitTest test) { artHitTest_ = std::move(test); }
    bool artHits(const ArtRef& art, Point local) const;

    /// A node about to be shown (the screen a hand-over heads for): what
    /// draws it can be prepared meanwhile. The window takes these in turn.
    void expectShown(const Node& node) { expected_.push_back(node.weak_from_this()); }
    std::vector<std::weak_ptr<const Node>> takeExpected() { return std::exchange(expected_, {}); }

    /// Called when a node leaves the tree, so the stage drops what it held.
    void nodeLeft(Node& node) { input_.nodeLeft(node); }

private:
    std::shared_ptr<TweenState> addWait(double seconds, std::function<void()> done);
    void tickTimelines();
    /// A clip with more than one frame plays somewhere in the tree.
    bool anyClipPlaying() const;

    Library library_;
    std::shared_ptr<Clip> root_;
    TweenEngine tweens_;
    Ticks now_ = 0;
    std::int64_t ticksDone_ = 0;
    std::uint64_t version_ = 1;

    InputRouter input_{*this};
    ArtHitTest artHitTest_;
    std::vector<std::weak_ptr<const Node>> expected_;
};

}  // namespace stage
