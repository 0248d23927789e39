#include "common/answer_box_keys.h"

#include <memory>

#include "common/look.h"
#include "stage/stage.h"
#include "stage/tab_order.h"

namespace common {

namespace {

using CheckButton = std::function<stage::Node*()>;

/// Clicks the box's check button as a pupil would, when it is there to be
/// clicked; false when it is not.
bool clickCheck(stage::Node& box, const CheckButton& check) {
    stage::Stage* stage = box.stage();
    stage::Node* button = check();
    if (!stage || !button || !button->onStage() || !isSwitchedOn(*button)) return false;
    stage->input().activate(*button);
    return true;
}

/// Enter with nothing focused checks the box touched last, while it is
/// shown and nothing lies over its check button: one listener of the
/// stage's, which each touch of a box takes over.
void checkOnEnterAfterTouch(stage::Node& box, std::shared_ptr<const CheckButton> check) {
    stage::Stage* stage = box.stage();
    if (!stage) return;
    std::weak_ptr<stage::Node> touched = box.shared_from_this();
    stage->onKeyDown("answerBoxTouchedLast", [touched, check, stage](stage::Event& e) {
        if (e.key != stage::Key::Enter || e.defaultPrevented || e.target) return;
        auto box = touched.lock();
        if (!box || !box->onStage() || !box->mouseEnabled()) return;
        stage::Node* button = (*check)();
        if (!button || !stage::isReachable(*button, stage->input())) return;
        if (clickCheck(*box, *check)) e.preventDefault();
    });
}

}  // namespace

void answerBoxKeys(stage::Node& box, std::function<stage::Node*()> check) {
    auto shared = std::make_shared<const CheckButton>(std::move(check));
    // A touch selects the box with a click: the focus arriving does the same.
    box.on(stage::EventType::FocusIn, [&box](stage::Event&) {
        if (stage::Stage* stage = box.stage(); stage && box.onStage() && box.mouseEnabled())
            stage->input().activate(box);
    }, "selectOnFocus");
    box.on(stage::EventType::KeyDown, [&box, shared](stage::Event& e) {
        if (e.key != stage::Key::Enter) return;
        e.preventDefault();  // never a second touch of the box
        clickCheck(box, *shared);
    }, "checkOnEnter");
    // A touch by the pointer leaves the focus nowhere (the box is no input
    // field), so Enter reaches the stage's listeners: the box touched last
    // answers it.
    box.on(stage::EventType::Click, [&box, shared](stage::Event&) { checkOnEnterAfterTouch(box, shared); },
           "checkOnEnterAfterTouch");
}

}  // namespace common
