/*
 * Builds the nodes of the tree from layout definitions. Class definitions and behaviours are kept
 * in maps by class name. make picks a builder by kind, lets it apply what only that kind has, then
 * lays the settings common to all nodes on top. Building attaches no behaviour: attachBehaviour is
 * a separate call for the clip once it is in the tree.
 */
#include "stage/library.h"

#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace stage {

void Library::addClass(ClassDef def) {
    std::string name = def.name;
    // Adding a name again assigns into the same map entry, so a pointer from findClass stays valid
    // but then shows the new definition.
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
    // A class may be registered with an empty function, and calling that would throw, hence the
    // second test.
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

namespace {

std::shared_ptr<Node> makeText(const ChildDef& d) {
    auto t = std::make_shared<TextField>();
    t->setSize(d.width, d.height);
    t->setStyle(d.style);
    t->setMarkup(d.markup);
    t->setInput(d.input);
    t->setMultiline(d.multiline);
    t->setMasked(d.masked);
    // Without a declared background the field keeps its own defaults, and the two colours of the
    // definition go unused.
    if (d.background) t->setBackground(true, d.backgroundColor, d.borderColor);
    t->setMaxChars(d.maxChars);
    t->setRestrict(d.restrict);
    t->setShrinkToFit(d.shrinkToFit, d.minSize);
    t->setTabIndex(d.tabIndex);
    t->setText(d.text);
    // Dynamic texts do not take the pointer unless the layout says so.
    t->setMouseEnabled(d.input || d.selectable);
    return t;
}

std::shared_ptr<Node> makeCombo(const ChildDef& d) {
    auto c = std::make_shared<ComboBox>();
    // A width of 0 keeps the control's own size, whatever the height says. With width 120 and
    // height 0 it becomes 120 wide at its default height.
    if (d.width > 0) c->setSize(d.width, d.height > 0 ? d.height : c->height());
    c->setStyle(d.style);
    c->setRowCount(d.rowCount);
    c->setListRowHeight(d.listRowHeight);
    for (const auto& item : d.items) c->addItem(item);
    return c;
}

std::shared_ptr<Node> makePicker(const ChildDef& d) {
    auto p = std::make_shared<ColorPicker>();
    if (!d.palette.empty()) p->setPalette(d.palette);
    p->setSelectedColor(d.selectedColor);
    if (d.width > 0) p->setSize(d.width);
    return p;
}

// A button's label: its text centred on the up look, deaf to the pointer.
std::shared_ptr<Node> makeButtonLabel(const ChildDef& d, Stage* stage) {
    auto label = std::make_shared<TextField>();
    label->setStage(stage);
    label->setName("label");
    TextStyle style = d.style;
    style.align = Align::Center;
    label->setStyle(style);
    Rect box = d.art.box();  // a single line is drawn in the middle of the field
    label->setSize(box.width, box.height);
    // The art's box need not start at the button's origin: with x -40 and width 80 the label runs
    // from -40 to 40, over the art.
    label->setPosition(box.x, box.y);
    label->setText(d.text);
    label->setMouseEnabled(false);
    return label;
}

}  // namespace

std::shared_ptr<Node> Library::make(const ChildDef& d, Stage* stage) const {
    std::shared_ptr<Node> node;
    switch (d.kind) {
        case Kind::Clip: {
            std::shared_ptr<Clip> clip = d.className.empty() ? nullptr : makeClip(d.className, stage);
            // An unknown class gives a plain empty clip here, where makeClip gives null, so a
            // layout naming a missing class still gets a node.
            node = clip ? clip : std::make_shared<Clip>();
            break;
        }
        case Kind::Button: {
            auto b = std::make_shared<Button>();
            b->setStage(stage);
            if (const ClassDef* def = d.className.empty() ? nullptr : findClass(d.className)) b->bindClass(def);
            b->setOverArt(d.overArt);
            b->setDownArt(d.downArt);
            b->setTabIndex(d.tabIndex);
            if (!d.text.empty()) b->addChild(makeButtonLabel(d, stage));
            node = b;
            break;
        }
        case Kind::Text: node = makeText(d); break;
        case Kind::Combo: node = makeCombo(d); break;
        case Kind::Picker: node = makePicker(d); break;
        case Kind::Shape: node = std::make_shared<Shape>(); break;
    }
    // setStage reaches this node alone, not its children, which is why makeButtonLabel sets the
    // stage on the label itself.
    node->setStage(stage);
    node->setName(d.name);
    node->setPosition(d.x, d.y);
    node->setScaleX(d.scaleX);
    node->setScaleY(d.scaleY);
    node->setRotation(d.rotation);
    node->setAlpha(d.alpha);
    node->setVisible(d.visible);
    // Applied only when the layout states it, and after the builder, so it overrides the choice
    // makeText made for a text.
    if (d.mouseEnabled) node->setMouseEnabled(*d.mouseEnabled);
    if (d.handCursor) node->setHandCursor(*d.handCursor);
    if (d.hitBox) node->setHitBox(d.hitBox);
    if (d.art.present()) node->setArt(d.art);
    // Asking for graphics() creates the drawing, so nodes without commands skip it.
    if (!d.graphics.empty()) {
        Graphics& g = node->graphics();
        for (const auto& c : d.graphics) g.append(c);
    }
    return node;
}

}  // namespace stage
