// The base of everything in the clip tree: a named node with a transform,
// opacity, visibility, a colour transform, pointer switches and listeners.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "stage/accessible.h"
#include "stage/definitions.h"
#include "stage/events.h"
#include "stage/geometry.h"
#include "stage/graphics.h"

namespace stage {

class AppearanceSink;
class Clip;
class FieldWriter;
class Library;
class Stage;

/// A colour transform: the node's pixels are mixed with `color` by
/// `amount` (0 leaves them as drawn, 1 shows the plain colour).
struct Tint {
    std::uint32_t color = 0x000000;
    double amount = 0;
};

enum class Cursor { Arrow, Hand, Text };

/// The look a node shows for the pointer: not over it, over it, or
/// holding it pressed while over it.
enum class PointerState { Up, Over, Down };

/// Whether Tab stops on a node: by what it does (Auto), or set by code.
enum class TabStop {
    Auto,    ///< when it takes a click or a press, or the focus
    Never,   ///< a surface that takes presses but is no control (a drawing board)
    Always,  ///< a control the keyboard must reach whatever it listens to
    Arrows,  ///< reached by the arrows from a control near it, never by Tab (a keypad's keys)
};

class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(Kind kind) : kind_(kind) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The clip holding this node, or null when it is not in a tree.
    Clip* parent() const { return parent_; }
    /// The stage that made this node (null for nodes made by hand in tests);
    /// a node keeps it while detached.
    Stage* stage() const { return stage_; }
    void setStage(Stage* stage) { stage_ = stage; }
    /// Gives the node and everything under it to a stage.
    void adoptStage(Stage* stage);
    /// The root of the tree this node is in (itself when detached).
    Node& root();
    /// Dotted instance names from the root, e.g. "qN1.btver".
    std::string path() const;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) { set(x_, v); }
    void setY(double v) { set(y_, v); }
    void setPosition(double x, double y) { setX(x); setY(y); }
    void setScaleX(double v) { set(scaleX_, v); }
    void setScaleY(double v) { set(scaleY_, v); }
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    void setRotation(double degrees) { set(rotation_, degrees); }
    void setAlpha(double v);
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    /// Visible, and so are all its ancestors.
    bool onStage() const;

    const Tint& tint() const { return tint_; }
    void setTint(Tint tint);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool v) { handCursor_ = v; }

    // What a node does itself with the pointer and the keys. The input
    // router asks these of any node, so it never needs to know which kind
    // of control it has; a plain node shows nothing and does nothing.

    /// The pointer came over, left, pressed or let go of the node.
    virtual void showPointerState(PointerState) {}
    /// Runs on the pressed node after the Press listeners (a list opens).
    virtual void pressDefault() {}
    /// The cursor over the node; Arrow leaves the choice to its ancestors.
    virtual Cursor pointerCursor() const { return handCursor_ ? Cursor::Hand : Cursor::Arrow; }
    /// True when a press gives it the keyboard focus and Tab stops on it.
    virtual bool takesFocus() const { return false; }
    /// Its place in the tab order; -1 comes after every numbered one.
    virtual int tabIndex() const { return -1; }
    /// A key down while it has the focus, when no listener prevented it.
    virtual void keyDefault(Key) {}
    /// Typed text while it has the focus.
    virtual void textInputDefault(const std::string& /*utf8*/) {}
    /// True when a key down while it has the focus counts as a click on it
    /// (Enter or Space on a button).
    virtual bool clicksOnKey(const Event&) const { return false; }
    /// The node gained or lost the keyboard focus.
    virtual void showFocus(bool /*focused*/) {}
    /// True when it acts on the pointer by itself or through listeners:
    /// what makes it a control the keyboard reaches.
    virtual bool takesClicks() const { return listens(EventType::Click) || listens(EventType::Press); }
    /// A key while it has the focus, before the router's own use of it
    /// (Alt+Down opens a list); true when the node used it.
    virtual bool keyAction(const Event&) { return false; }

    // What a node says of itself. Each kind of widget tells the renderer
    // what it draws, the automation protocol what it holds, and assistive
    // technologies what it is; a plain node draws only its art and vector
    // drawing, holds nothing more and is drawn area only.

    /// The parts it draws besides its art and vector drawing, in its own
    /// coordinates (stage/appearance.h).
    virtual void appearance(AppearanceSink&) const {}
    /// The art it shows now (a button's look for its state).
    virtual const ArtRef& shownArt() const { return art_; }
    /// What its look adds to its transform (a pressed button shrinks).
    virtual Matrix lookTransform() const { return {}; }
    /// Its own fields for the automation protocol, beyond every node's.
    virtual void writeFields(FieldWriter&) const {}
    /// Its role, name, value and states; the states every node has are
    /// filled here (visible, showing, enabled, focusable, focused).
    virtual Accessible accessible() const;

    TabStop tabStop() const { return tabStop_; }
    void setTabStop(TabStop t) { tabStop_ = t; }
    /// True when Tab and the arrows may stop on it (if it is shown and
    /// nothing covers it).
    bool keyReachable() const {
        if (tabStop_ != TabStop::Auto) return tabStop_ == TabStop::Always || tabStop_ == TabStop::Arrows;
        return takesFocus() || takesClicks();
    }
    /// True when Tab stops on it: reachable by the keys, and not only by the arrows.
    bool tabReachable() const { return tabStop_ != TabStop::Arrows && keyReachable(); }

    /// Listeners: adding again under the same key replaces.
    void on(EventType type, Handler handler, std::string key = {});
    void off(EventType type, const std::string& key = {});
    bool listens(EventType type) const { return listeners_.has(type); }
    void dispatch(Event& event) const { listeners_.dispatch(event); }
    /// Tells the node's own listeners that a pupil changed its value.
    void dispatchChange();

    /// Vector drawing of this node (created on first use).
    Graphics& graphics();
    const Graphics* graphicsIfAny() const { return graphics_.get(); }
    /// Grows at every change to the drawing, so the renderer can notice.
    void graphicsChanged();

    /// Another node whose filled area clips this one; the mask itself is
    /// not drawn.
    void setMask(std::shared_ptr<Node> mask);
    Node* mask() const { return mask_.get(); }
    bool isMask() const { return maskOf_ != nullptr; }

    /// Local to parent.
    Matrix transform() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    /// Local to stage (the root's parent space).
    Matrix globalTransform() const;
    Point localToGlobal(Point p) const { return globalTransform().apply(p); }
    Point globalToLocal(Point p) const { return globalTransform().inverted().apply(p); }

    /// What the node itself draws, in its own coordinates (children not included).
    virtual Rect contentBounds() const;
    /// Content and visible children, in its own coordinates.
    virtual Rect localBounds() const { return contentBounds(); }
    /// Visible bounds in the coordinates of `space` (null: the stage).
    Rect boundsIn(const Node* space) const;
    Rect stageBounds() const { return boundsIn(nullptr); }
    /// Bounds in the parent's coordinates: its width and height.
    Rect boundsInParent() const;
    /// True when the stage bounds of the two nodes overlap.
    bool hitTestObject(const Node& other) const;

    /// True when the node's own drawn area covers the point (local
    /// coordinates): the art's shape, the box of a text field, a declared
    /// hit box, or its vector drawing.
    virtual bool hitsContent(Point local) const;

    std::optional<Rect> hitBox() const { return hitBox_; }
    void setHitBox(std::optional<Rect> box) { hitBox_ = box; }

    /// Art drawn by this node (shapes; the up look of buttons).
    const ArtRef& art() const { return art_; }
    void setArt(ArtRef art);

protected:
    template <class T>
    void set(T& field, const T& value) {
        if (field != value) {
            field = value;
            changed();
        }
    }
    /// Tells the stage that something drawn has changed.
    void changed();

private:
    friend class Clip;

    Kind kind_;
    std::string name_;
    Clip* parent_ = nullptr;
    Stage* stage_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    Tint tint_;
    bool mouseEnabled_ = true;
    bool handCursor_ = false;
    TabStop tabStop_ = TabStop::Auto;
    Listeners listeners_;
    std::unique_ptr<Graphics> graphics_;
    std::shared_ptr<Node> mask_;
    Node* maskOf_ = nullptr;
    std::optional<Rect> hitBox_;
    ArtRef art_;
};

/// A drawn picture or vector drawing with no children.
class Shape : public Node {
public:
    Shape() : Node(Kind::Shape) {}
    static std::shared_ptr<Node> make(const ChildDef&, const Library&, Stage*) { return std::make_shared<Shape>(); }
    Accessible accessible() const override {
        Accessible a = Node::accessible();
        a.role = Role::Image;
        return a;
    }
};

}  // namespace stage
