#include "common/answer_box_keys.h"

#include "common/look.h"
#include "stage/stage.h"

namespace common {

void answerBoxKeys(stage::Node& box, std::function<stage::Node*()> check) {
    // A touch selects the box with a click: the focus arriving does the same.
    box.on(stage::EventType::FocusIn, [&box](stage::Event&) {
        if (stage::Stage* stage = box.stage(); stage && box.onStage() && box.mouseEnabled())
            stage->input().activate(box);
    }, "selectOnFocus");
    box.on(stage::EventType::KeyDown, [&box, check = std::move(check)](stage::Event& e) {
        if (e.key != stage::Key::Enter) return;
        e.preventDefault();  // never a second touch of the box
        stage::Node* button = check();
        if (button && box.stage() && button->onStage() && isSwitchedOn(*button)) box.stage()->input().activate(*button);
    }, "checkOnEnter");
}

}  // namespace common
