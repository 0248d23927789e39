/*
 * Stores class definitions and behaviours by class name and builds nodes from them. A child
 * definition goes to its kind's factory first, then the node gets its common properties here;
 * behaviours run separately, through attachBehaviour.
 */
#include "stage/library.h"

#include "stage/kinds.h"

namespace stage {

void Library::addClass(ClassDef def) {
    // The name is copied out because def is moved from below; a second definition of the same name
    // replaces the first.
    std::string name = def.name;
    classes_[name] = std::move(def);
}

const ClassDef* Library::findClass(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

void Library::setBehaviour(const std::string& className, Behaviour behaviour) {
    behaviours_[className] = std::move(behaviour);
}

void Library::attachBehaviour(Clip& clip) const {
    auto it = behaviours_.find(clip.className());
    // An empty std::function throws when called, so it is skipped like a class with no behaviour.
    if (it != behaviours_.end() && it->second) it->second(clip);
}

std::shared_ptr<Clip> Library::makeClip(const std::string& className, Stage* stage) const {
    const ClassDef* def = findClass(className);
    if (!def) return nullptr;
    auto clip = std::make_shared<Clip>();
    clip->setStage(stage);
    clip->bindClass(def);
    return clip;
}

std::shared_ptr<Node> Library::make(const ChildDef& d, Stage* stage) const {
    std::shared_ptr<Node> node = kindEntry(d.kind).make(d, *this, stage);
    node->setStage(stage);
    node->setName(d.name);
    node->setPosition(d.x, d.y);
    node->setScaleX(d.scaleX);
    node->setScaleY(d.scaleY);
    node->setRotation(d.rotation);
    node->setAlpha(d.alpha);
    node->setVisible(d.visible);
    // Unset optionals leave what the kind's factory chose.
    if (d.mouseEnabled) node->setMouseEnabled(*d.mouseEnabled);
    if (d.handCursor) node->setHandCursor(*d.handCursor);
    if (d.hitBox) node->setHitBox(d.hitBox);
    if (d.art.present()) node->setArt(d.art);
    if (!d.graphics.empty()) {
        Graphics& g = node->graphics();
        for (const auto& c : d.graphics) g.append(c);
    }
    return node;
}

}  // namespace stage
