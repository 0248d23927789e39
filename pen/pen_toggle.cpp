/*
 * Shows, hides and places the toggle and the pen layer, both looked up under the root clip on each
 * use. `wire` must run first, and the root must outlive this object, which keeps only a pointer to
 * it.
 */
#include "pen/pen_toggle.h"

namespace pen {

void PenToggle::wire(stage::Clip& root) {
    root_ = &root;
    layer().hide();
    auto& button = toggle();
    button.on(stage::EventType::Press, [this](stage::Event&) { f_ativaLapis(); }, "f_ativaLapis");
    button.hide();
    button.setPosition(places::penToggleX, places::penToggleTop);
    pack().setPosition(places::packX, places::packY);
}

void PenToggle::showToggle(bool atBottom) {
    // Each new placing starts with the pen closed.
    layer().hide();
    auto& button = toggle();
    button.show();
    button.setPosition(places::penToggleX, atBottom ? places::penToggleBottom : places::penToggleTop);
    pack().setPosition(places::packX, places::packY);
}

void PenToggle::hide() {
    toggle().hide();
    layer().hide();
}

void PenToggle::f_ativaLapis() {
    auto& lapis = layer();
    // The layer's own visibility is the state, so no separate flag can disagree with it.
    if (lapis.visible()) {
        lapis.hide();
    } else {
        lapis.setPosition(places::penLayerX, places::penLayerY);
        lapis.show();
    }
}

}  // namespace pen
