// The clip library: class definitions from the layout, and the behaviours
// the activities attach to classes. Makes the nodes of the tree.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "stage/clip.h"
#include "stage/definitions.h"

namespace stage {

class Stage;

class Library {
public:
    /// Runs when a clip of the class is made, before its first frame is
    /// entered: the place to find controls, wire handlers and register
    /// frame set-ups (usually by attaching a behaviour object).
    using Behaviour = std::function<void(Clip&)>;

    void addClass(ClassDef def);
    const ClassDef* findClass(const std::string& name) const;
    const std::map<std::string, ClassDef>& classes() const { return classes_; }
    void setBehaviour(const std::string& className, Behaviour behaviour);

    /// A node for one child definition, not yet started.
    std::shared_ptr<Node> make(const ChildDef& def, Stage* stage) const;
    /// A clip of a class, not yet started; null for an unknown class.
    std::shared_ptr<Clip> makeClip(const std::string& className, Stage* stage) const;

    /// Runs the class's behaviour on a clip that has just come into the tree.
    void attachBehaviour(Clip& clip) const;

private:
    std::map<std::string, ClassDef> classes_;
    std::map<std::string, Behaviour> behaviours_;
};

}  // namespace stage
