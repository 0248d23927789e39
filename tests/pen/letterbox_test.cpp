// The window's fit of the stage and the pointer mapped back through it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/letterbox.h"

namespace {

// Checks how the 1024 by 600 stage is scaled and centred in a surface, and how a pointer position
// in window points becomes a stage position. The table of screens feeds a round trip, in which a
// point mapped to the stage and drawn back must land where it began. Window and surface sizes are
// kept apart because one point may cover more than one pixel. The other tests use fixed numbers
// and sizes of zero.
struct Screen {
    const char* what;
    int windowW, windowH;    // points
    int surfaceW, surfaceH;  // pixels
};

const Screen screens[] = {
    {"the stage's own size", 1024, 600, 1024, 600},
    {"bars left and right", 1280, 600, 1280, 600},
    {"bars above and below", 1024, 800, 1024, 800},
    {"odd sizes", 777, 555, 777, 555},
    {"high-DPI, twice", 1280, 800, 2560, 1600},
    {"high-DPI, one and a half", 1000, 700, 1500, 1050},
    {"a surface in points on a high-DPI screen", 1280, 800, 1280, 800},
};

}  // namespace

TEST(Letterbox, FitsTheStageCentredWithBarsOnTheSidesLeftOver) {
    struct Case {
        int w, h;
        // The scale is the smaller of w/1024 and h/600, and the space left over is halved. For
        // 512x600 that is 0.5, a picture 300 high and 150 above it. For 3072x1000 half the rest is
        // 682.67, expected as the whole pixel 682.
        double scale, left, top;
    } cases[] = {
        {1024, 600, 1, 0, 0},   {2048, 1200, 2, 0, 0},   {1280, 600, 1, 128, 0},
        {1024, 800, 1, 0, 100}, {512, 600, 0.5, 0, 150}, {3072, 1000, 1000.0 / 600, 682, 0},
    };
    for (auto& c : cases) {
        auto box = app::Letterbox::of(c.w, c.h);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(box.left, c.left) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(box.top, c.top) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, APointerMapsToTheMiddleOfThePixelsItsPointCovers) {
    for (const auto& s : screens) {
        SCOPED_TRACE(s.what);
        const auto box = app::Letterbox::of(s.surfaceW, s.surfaceH);
        // Pixels per point, such as 1500/1000 = 1.5; the casts keep the division from dropping the
        // fraction.
        const double perX = double(s.surfaceW) / s.windowW, perY = double(s.surfaceH) / s.windowH;
        for (int x : {0, 1, s.windowW / 3, s.windowW / 2, s.windowW - 1}) {
            for (int y : {0, s.windowH / 2, s.windowH - 1}) {
                stage::Point onStage = app::pointerToStage(x, y, s.windowW, s.windowH, s.surfaceW, s.surfaceH);
                // Drawn back as the window draws the stage.
                stage::Point drawn = box.toSurface(onStage);
                // At two pixels a point, point 0 covers pixels 0 and 1, whose middle is 1.0.
                EXPECT_NEAR(drawn.x, (x + 0.5) * perX, 1e-9) << x << "," << y;
                EXPECT_NEAR(drawn.y, (y + 0.5) * perY, 1e-9) << x << "," << y;
            }
        }
    }
}

TEST(Letterbox, KnownPointsOfTheStage) {
    struct Case {
        // For 1280x800 points on 2560x1600 pixels the scale is 2.5 and the top bar 50, so y 400
        // gives (400.5 * 2 - 50) / 2.5 = 300.4.
        int windowW, windowH, surfaceW, surfaceH, x, y;
        double stageX, stageY;
    } cases[] = {
        {1024, 600, 1024, 600, 100, 200, 100.5, 200.5},
        {1280, 600, 1280, 600, 128, 0, 0.5, 0.5},      // the stage's top-left pixel
        {1280, 600, 1280, 600, 10, 300, -117.5, 300.5},  // on the left bar: off the stage
        {1280, 800, 2560, 1600, 640, 400, 512.4, 300.4},
        {512, 300, 1024, 600, 256, 150, 513, 301},     // two pixels a point at scale 1
    };
    for (auto& c : cases) {
        stage::Point p = app::pointerToStage(c.x, c.y, c.windowW, c.windowH, c.surfaceW, c.surfaceH);
        EXPECT_NEAR(p.x, c.stageX, 1e-9) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.stageY, 1e-9) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
    }
}

TEST(Letterbox, SizesOfNothingDoNotBreakTheMapping) {
    // Zero sizes would put zeros under the divisions; the result need only be finite, whatever its
    // value.
    stage::Point p = app::pointerToStage(10, 10, 0, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
