// The art and text of the screens that are not shown yet (the activities,
// the panels, the menu's bar), rasterised ahead while the app is idle, one
// screen a step, so that the frame that first shows one does not have to.
#pragma once

#include <memory>
#include <vector>

#include "render/renderer.h"
#include "stage/stage.h"

namespace app {

class WarmAhead {
public:
    /// The root's children that nothing of is on screen now.
    WarmAhead(const stage::Stage& stage, render::Renderer& renderer);

    /// Warms the next of them at `scale`; false when none is left.
    bool step(double scale);

private:
    render::Renderer& renderer_;
    std::vector<std::weak_ptr<const stage::Node>> waiting_;
};

}  // namespace app
