// What the pupil sees of the pen: ink under the pointer at any window size
// and pixel density, cut at the board's edge, gone after a clear.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "app/letterbox.h"
#include "pen_app.h"

using pentest::PenApp;
using pentest::rgbOf;
using pentest::Screen;

namespace {

constexpr std::uint32_t red = 0xE5484D;

void pickRedWidth(PenApp& app, int width) {
    app.picker().setSelectedColor(red);
    while (app.pen().lineSize() < width) app.click("lapis.packColorsLapis.btnUp");
    while (app.pen().lineSize() > width) app.click("lapis.packColorsLapis.btnDown");
}

}  // namespace

TEST(PenInk, LandsUnderThePointerAtAnyWindowSizeAndPixelDensity) {
    struct Case {
        const char* what;
        int windowW, windowH;  // points
        double density;        // surface pixels per point
    } cases[] = {
        {"the stage's own size", 1024, 600, 1},
        {"wider: bars left and right", 1400, 600, 1},
        {"taller: bars above and below", 1024, 900, 1},
        {"small window", 512, 300, 1},
        {"high-DPI, twice", 1280, 800, 2},
        {"high-DPI, one and a half", 1000, 700, 1.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PenApp app;
        app.toggle();
        const int surfaceW = int(c.windowW * c.density), surfaceH = int(c.windowH * c.density);
        const auto box = app::Letterbox::of(surfaceW, surfaceH);
        // About one surface pixel wide, so that half a pixel off shows.
        pickRedWidth(app, std::max(1, int(std::lround(1 / box.scale))));
        auto toStage = [&](int px, int py) {
            return app::pointerToStage(px, py, c.windowW, c.windowH, surfaceW, surfaceH);
        };
        auto toPoint = [&](double stageX, double stageY) {
            stage::Point p = box.toSurface({stageX, stageY});
            return std::pair<int, int>{int(p.x / c.density), int(p.y / c.density)};
        };
        // Two pointer paths in window points: across and down the board.
        auto [xa, ya] = toPoint(200, 300);
        auto [xb, yb] = toPoint(800, 480);
        auto& s = app.stage();
        auto drag = [&](int fromX, int fromY, int toX, int toY) {
            auto a = toStage(fromX, fromY), b = toStage(toX, toY);
            s.pointerMove(a.x, a.y);
            s.pointerDown(a.x, a.y);
            s.pointerMove(b.x, b.y);
            s.pointerUp(b.x, b.y);
        };
        drag(xa, ya, xb, ya);  // across, at ya
        drag(xb, ya, xb, yb);  // down, at xb

        Screen screen(surfaceW, surfaceH);
        screen.draw(app.stage(), box.scale, box.left, box.top);
        // The pixel under the pointer: the middle of what its point covers.
        auto under = [&](int x, int y) { return screen.pixel(int((x + 0.5) * c.density), int((y + 0.5) * c.density)); };
        for (int x : {xa + 5, (xa + xb) / 2})
            EXPECT_LE(pentest::distance(under(x, ya), rgbOf(red)), 16) << "across, pointer at " << x << "," << ya;
        for (int y : {ya + 5, (ya + yb) / 2})
            EXPECT_LE(pentest::distance(under(xb, y), rgbOf(red)), 16) << "down, pointer at " << xb << "," << y;
    }
}

TEST(PenInk, AThickStrokeNearTheEdgeIsCutAtTheBoard) {
    PenApp app;
    Screen before;
    before.draw(app.stage());
    app.toggle();
    pickRedWidth(app, 20);
    // 5 pixels inside the top edge (y 133): a 20-pixel line reaches y 128.
    app.stroke({{100, 138}, {900, 138}});
    Screen after;
    after.draw(app.stage());
    for (int x : {120, 500, 880}) {
        EXPECT_EQ(after.at({double(x), 134}), rgbOf(red)) << x;
        EXPECT_EQ(after.at({double(x), 145}), rgbOf(red)) << x;
        for (double y : {132.0, 130.0, 128.5})
            EXPECT_EQ(after.at({double(x), y}), before.at({double(x), y})) << x << "," << y << ": outside the board";
    }
}

TEST(PenInk, ClearLeavesTheActivityAsItWas) {
    PenApp app;
    app.toggle();
    Screen before;
    before.draw(app.stage());
    pickRedWidth(app, 12);
    app.stroke({{100, 200}, {400, 250}, {700, 200}});
    Screen drawn;
    drawn.draw(app.stage());
    EXPECT_EQ(drawn.at({400, 250}), rgbOf(red));
    app.click("lapis.packColorsLapis.btnErase");
    Screen cleared;
    cleared.draw(app.stage());
    for (stage::Point p : {stage::Point{100, 200}, stage::Point{400, 250}, stage::Point{700, 200}})
        EXPECT_EQ(cleared.at(p), before.at(p)) << p.x << "," << p.y;
}
