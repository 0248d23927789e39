/*
 * Both overloads set the panel's focus scope; the first captures references, so panel and button
 * must outlive the stored handler.
 */
#include "common/panel_keys.h"

#include "stage/stage.h"

namespace common {

void keepKeysIn(stage::Clip& panel, stage::Node& closeButton) {
    panel.setFocusScope([&panel, &closeButton] {
        if (stage::Stage* stage = panel.stage(); stage && closeButton.onStage()) stage->input().activate(closeButton);
    });
}

void keepKeysIn(stage::Clip& panel, std::function<void()> close) { panel.setFocusScope(std::move(close)); }

}  // namespace common
