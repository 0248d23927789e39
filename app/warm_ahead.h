// The art and text of the screens the stage expects to show next (the
// screen a hand-over heads for), rasterised ahead in slices that fit
// between the frames of the animation that leads to it, so that the frame
// that first shows it does not have to.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "render/renderer.h"
#include "stage/stage.h"

namespace app {

class WarmAhead {
public:
    WarmAhead(stage::Stage& stage, render::Renderer& renderer) : stage_(stage), renderer_(renderer) {}

    /// True while an expected screen is not ready.
    bool pending();
    /// Warms what is expected at `scale` until `deadline`; true when all of
    /// it is ready.
    bool step(double scale, render::Renderer::Deadline deadline);

private:
    stage::Stage& stage_;
    render::Renderer& renderer_;
    std::vector<std::weak_ptr<const stage::Node>> waiting_;
};

}  // namespace app
