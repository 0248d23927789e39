// The stage drawn into memory, as a screenshot is, to read its pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "render/renderer.h"
#include "stage/stage.h"

namespace colourtest {

class ScreenPicture {
public:
    ScreenPicture(render::Renderer& renderer, const stage::Stage& stage);
    ~ScreenPicture();
    /// The colour at a stage point (0xRRGGBB); black off the picture.
    std::uint32_t at(double x, double y) const;
    /// The colour most of the pixels of a stage rectangle have.
    std::uint32_t commonest(const stage::Rect& area) const;

private:
    struct Surface;
    std::unique_ptr<Surface> surface_;
};

}  // namespace colourtest
