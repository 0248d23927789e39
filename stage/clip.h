// A clip: a node with children and a timeline of numbered frames.
//
// Children of the clip's class are placed on frame spans. Entering a frame
// removes the children whose span does not cover it and creates afresh the
// ones that come into it; a child whose span covers both frames keeps its
// identity and state. The incoming children are created (each entering its
// own frame 1) before the clip's set-up of the new frame runs. Going to the
// frame already shown runs nothing. Frame changes are synchronous and may
// nest: a set-up may send its clip on to another frame at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "stage/node.h"
#include "stage/visit.h"

namespace stage {

/// Thrown when code looks up a child that the layout does not have: a
/// fault of the layout or of the code, found by the layout tests.
class MissingChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Clip : public Node {
public:
    explicit Clip(Kind kind = Kind::Clip) : Node(kind) {}
    ~Clip() override;
    /// A clip of the definition's class, or a bare clip when it names none.
    static std::shared_ptr<Node> make(const ChildDef& def, const Library& library, Stage* stage);

    /// The class this clip was made from (null for a bare clip).
    const ClassDef* classDef() const { return def_; }
    const std::string& className() const;

    // ---- Children -------------------------------------------------------

    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    /// The first child with this instance name, or null.
    Node* child(std::string_view name) const;
    template <class T>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(child(name));
    }
    /// The child with this name and type; throws MissingChild otherwise.
    template <class T>
    T& get(std::string_view name) const {
        if (T* found = find<T>(name)) return *found;
        throw MissingChild(describeMissing(name));
    }
    /// Follows a dotted path of instance names ("pack.sizeBox").
    Node* descendant(std::string_view dottedPath) const;

    /// Adds a child on top (a child added by code stays on every frame).
    /// A child that has a parent moves here and keeps its visits.
    void addChild(std::shared_ptr<Node> child);
    void addChildAt(std::shared_ptr<Node> child, std::size_t index);
    /// Takes a child out of the tree: its visit and those of the clips under it end.
    void removeChild(Node& child);
    std::size_t indexOf(const Node& child) const;

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    /// A panel that keeps the keyboard while it is shown: Tab goes round
    /// its controls only, and Escape runs `onEscape` (its closing), when given.
    void setFocusScope(std::function<void()> onEscape = {}) {
        focusScope_ = true;
        onEscape_ = std::move(onEscape);
    }
    bool focusScope() const { return focusScope_; }
    /// Whether the panel takes the focus when it comes on top (it does,
    /// unless told otherwise: a menu whose only item leaves the app).
    void setScopeTakesFocus(bool on) { scopeTakesFocus_ = on; }
    bool scopeTakesFocus() const { return scopeTakesFocus_; }
    /// An activity's screen: the arrows move the focus within it only, so
    /// that no arrow leaves the activity for the controls around it.
    void setArrowRegion(bool on = true) { arrowRegion_ = on; }
    bool arrowRegion() const { return arrowRegion_; }
    /// Closes the panel as its close button would; false when it has no closing.
    bool dismissScope() {
        if (!onEscape_) return false;
        auto close = onEscape_;  // the closing may set another
        close();
        return true;
    }

    // ---- Timeline -------------------------------------------------------

    int currentFrame() const { return frame_; }
    int totalFrames() const { return def_ ? def_->frames : 1; }
    /// The label of the current frame, or "".
    std::string currentLabel() const;
    /// The frame of a label, or 0 when the class has no such label.
    int frameOf(std::string_view label) const;
    bool isPlaying() const { return playing_; }

    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void play();
    void stop();
    void nextFrame();  ///< stops, one frame on (not past the last)
    void prevFrame();  ///< stops, one frame back (not before the first)

    /// The set-up of a frame, run on every entry; setting it again replaces it.
    void setFrameScript(int frame, std::function<void()> script);
    void setFrameScript(std::string_view label, std::function<void()> script);

    /// Named placements of the class, in the clip's coordinates.
    Point anchor(std::string_view name) const;
    bool hasAnchor(std::string_view name) const;

    /// Per-class behaviour attached when the clip was made; lives with it.
    template <class T>
    void setBehaviour(std::shared_ptr<T> behaviour) {
        behaviourType_ = typeid(T);
        behaviour_ = std::move(behaviour);
    }
    /// The behaviour, when it was set as exactly a T; null otherwise (no
    /// behaviour, or one of another type, a base class included).
    template <class T>
    T* behaviour() const {
        if (!behaviour_ || behaviourType_ != std::type_index(typeid(T))) return nullptr;
        return static_cast<T*>(behaviour_.get());
    }

    /// This clip's time in the tree; over once it has left or is destroyed.
    Visit visit() const;

    Rect localBounds() const override;
    bool hitsContent(Point local) const override;
    /// Its frame, the frame's label and whether it plays.
    void writeFields(FieldWriter& out) const override;
    Accessible accessible() const override;

    // ---- Used by the library and the stage -----------------------------

    /// Binds the clip to its class; children are made on the first entry.
    void bindClass(const ClassDef* def) { def_ = def; }
    /// Enters frame 1 for the first time: makes its children and runs its
    /// set-up. Plays on unless the class says otherwise or the set-up stops.
    void start();
    /// One timeline tick: a playing clip goes one frame on, wrapping after
    /// the last.
    void tick();
    /// Ends the visit of this clip and of every clip under it.
    void endVisits();

private:
    void enterFrame(int frame);
    void runScript(int frame);
    std::string describeMissing(std::string_view name) const;
    void attach(Node& child);
    void detach(Node& child);
    void takeOut(Node& child);

    const ClassDef* def_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    /// For each child of the class, its instance while its span is shown.
    std::vector<std::shared_ptr<Node>> spawned_;
    std::map<int, std::function<void()>> scripts_;
    std::shared_ptr<void> behaviour_;
    std::type_index behaviourType_ = typeid(void);
    // Made on the first call of visit(); the visit is over once it is gone.
    mutable std::shared_ptr<const bool> visitToken_;
    bool visitOver_ = false;
    int frame_ = 0;  // 0 until started
    bool playing_ = false;
    bool mouseChildren_ = true;
    bool focusScope_ = false;
    bool arrowRegion_ = false;
    bool scopeTakesFocus_ = true;
    std::function<void()> onEscape_;
    unsigned entries_ = 0;  // grows at every frame entry, to notice nested changes
};

}  // namespace stage
