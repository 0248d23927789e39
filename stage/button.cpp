/*
 * Builds a button from its layout definition and works out its pressed look and its accessible
 * name. The text on a button is an ordinary TextField child, so accessible() asks the visible
 * children for their words instead of keeping a copy.
 */
#include "stage/button.h"

#include "stage/library.h"
#include "stage/text_field.h"

namespace stage {

namespace {

// A button's label: its text centred on the up look, deaf to the pointer.
std::shared_ptr<Node> makeLabel(const ChildDef& d, Stage* stage) {
    auto label = std::make_shared<TextField>();
    label->setStage(stage);
    label->setName("label");
    TextStyle style = d.style;
    style.align = Align::Center;
    label->setStyle(style);
    Rect box = d.art.box();  // a single line is drawn in the middle of the field
    label->setSize(box.width, box.height);
    label->setPosition(box.x, box.y);
    label->setText(d.text);
    label->setMouseEnabled(false);
    return label;
}

}  // namespace

std::shared_ptr<Node> Button::make(const ChildDef& d, const Library& library, Stage* stage) {
    auto b = std::make_shared<Button>();
    b->setStage(stage);
    // A class name the library doesn't know is passed over: the button is made with no class
    // bound.
    if (const ClassDef* def = d.className.empty() ? nullptr : library.findClass(d.className)) b->bindClass(def);
    b->setOverArt(d.overArt);
    b->setDownArt(d.downArt);
    b->setTabIndex(d.tabIndex);
    if (!d.text.empty()) b->addChild(makeLabel(d, stage));
    return b;
}

Matrix Button::lookTransform() const {
    if (state_ != State::Down || downArt_.present()) return {};
    Rect b = localBounds();
    if (b.empty()) return {};
    const double s = 0.95;
    Point c = b.centre();
    // The offset keeps the centre still: with the centre at x = 50, 50 * 0.95 + 2.5 is 50 again,
    // while an edge at 0 moves in to 2.5.
    return {s, 0, 0, s, c.x * (1 - s), c.y * (1 - s)};
}

Accessible Button::accessible() const {
    Accessible a = Clip::accessible();
    a.role = Role::PushButton;
    for (const auto& child : children()) {
        if (!child || !child->visible()) continue;
        Accessible inner = child->accessible();
        if (inner.role != Role::Label || inner.name.empty()) continue;
        // Several labels join in child order, after any name the base gave.
        if (!a.name.empty()) a.name += ' ';
        a.name += inner.name;
    }
    a.states.set(stage::State::Pressed, state_ == State::Down);
    return a;
}

}  // namespace stage
