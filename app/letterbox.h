// The stage letterboxed into the window's surface, and the pointer mapped
// back through it. Kept apart from the window so the mapping can be checked
// without a display.
#pragma once

#include <algorithm>
#include <cmath>

#include "stage/geometry.h"
#include "stage/stage.h"

namespace app {

/// The stage's place in a surface of pixels: as large as fits, centred,
/// with bars on the two sides that are left over.
struct Letterbox {
    double scale = 1, left = 0, top = 0;

    static Letterbox of(int surfaceWidth, int surfaceHeight) {
        Letterbox f;
        f.scale = std::max(0.01, std::min(surfaceWidth / stage::Stage::width, surfaceHeight / stage::Stage::height));
        f.left = std::floor((surfaceWidth - stage::Stage::width * f.scale) / 2);
        f.top = std::floor((surfaceHeight - stage::Stage::height * f.scale) / 2);
        return f;
    }

    /// A surface position in pixels to the stage.
    stage::Point toStage(double pixelX, double pixelY) const { return {(pixelX - left) / scale, (pixelY - top) / scale}; }
    /// A stage position to the surface, as the window draws it.
    stage::Point toSurface(stage::Point p) const { return {left + p.x * scale, top + p.y * scale}; }
};

/// Where on the stage a pointer is. The pointer comes in whole window
/// points; on a high-DPI screen one point covers several surface pixels.
/// The point stands for the middle of the pixels it covers, so that ink
/// lands centred under the pointer rather than half a point up and left.
inline stage::Point pointerToStage(int pointX, int pointY, int windowWidth, int windowHeight, int surfaceWidth,
                                   int surfaceHeight) {
    const double perPointX = windowWidth > 0 && surfaceWidth > 0 ? double(surfaceWidth) / windowWidth : 1;
    const double perPointY = windowHeight > 0 && surfaceHeight > 0 ? double(surfaceHeight) / windowHeight : 1;
    Letterbox box = Letterbox::of(surfaceWidth > 0 ? surfaceWidth : windowWidth,
                                  surfaceHeight > 0 ? surfaceHeight : windowHeight);
    return box.toStage((pointX + 0.5) * perPointX, (pointY + 0.5) * perPointY);
}

}  // namespace app
