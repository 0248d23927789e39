// Incremental rasterisation of vector drawing: the pixels must not depend
// on how the commands were split over frames.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/vector_cache.h"

namespace render::testing {
namespace {

/// The largest channel difference over the whole canvas, and where.
struct Difference {
    int largest = 0;
    int pixels = 0;  // pixels differing by more than a rounding step
};
Difference compare(const Canvas& a, const Canvas& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            int diff = distance(a.pixel(x, y), b.pixel(x, y));
            d.largest = std::max(d.largest, diff);
            d.pixels += diff > 2;
        }
    return d;
}

/// A pen drawing in steps, as a pupil draws between frames.
void drawStep(stage::Graphics& g, int step) {
    switch (step) {
        case 0:
            g.lineStyle(6, 0x2F6FDE);
            g.moveTo(100, 100);
            g.lineTo(200, 120);
            g.lineTo(260, 200);
            break;
        case 1:  // the same stroke goes on from where the pen stopped
            g.lineTo(400, 210);
            g.lineTo(420, 330);
            break;
        case 2:
            g.lineTo(300, 380);
            g.lineStyle(14, 0xE5484D, 0.6);  // a translucent stroke over the first
            g.moveTo(80, 300);
            g.lineTo(500, 150);
            g.beginFill(0x3BA55C);
            g.drawRect(600, 100, 80, 60);
            g.endFill();
            break;
        default:  // many small segments, past the size kept rasterised anyway
            g.lineStyle(3, 0x1F2A44);
            g.moveTo(600, 400);
            for (int i = 0; i < 400; ++i) g.lineTo(600 + (i % 40) * 9, 400 + (i / 40) * 15 + (i % 2) * 6);
            break;
    }
}

TEST(VectorCache, DrawingInStepsGivesThePixelsOfDrawingAtOnce) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        TinyStage stepwise, atOnce;
        auto board = stepwise.add(std::make_shared<stage::Shape>());
        auto reference = atOnce.add(std::make_shared<stage::Shape>());
        board->setPosition(10, 5);
        reference->setPosition(10, 5);
        Renderer renderer;
        Canvas canvas(scale);
        for (int step = 0; step < 4; ++step) {
            drawStep(board->graphics(), step);
            canvas.draw(renderer, stepwise.stage);
        }
        EXPECT_EQ(renderer.vectors().rasterCount(), 1u);

        for (int step = 0; step < 4; ++step) drawStep(reference->graphics(), step);
        Renderer fresh;
        Canvas expected(scale);
        expected.draw(fresh, atOnce.stage);

        // Only the antialiased rim where a stroke was split between frames
        // may differ by a few levels.
        Difference d = compare(canvas, expected);
        EXPECT_LE(d.largest, 64);
        EXPECT_LE(d.pixels, 40 * scale * scale);
        EXPECT_EQ(canvas.at(420, 275), opaque(0x2F6FDE));  // a segment drawn on the second frame
    }
}

TEST(VectorCache, ClearEmptiesTheKeptRasterAndDrawingStartsAgain) {
    TinyStage t;
    auto board = t.add(std::make_shared<stage::Shape>());
    Renderer renderer;
    Canvas canvas;
    for (int step = 0; step < 3; ++step) {
        drawStep(board->graphics(), step);
        canvas.draw(renderer, t.stage);
    }
    ASSERT_EQ(canvas.at(150, 110), opaque(0x2F6FDE));
    ASSERT_EQ(renderer.vectors().rasterCount(), 1u);

    board->graphics().clear();
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(150, 110), opaque(palette::light));
    EXPECT_EQ(canvas.inkedPixels({0, 0, 1024, 600}), 0);
    EXPECT_EQ(renderer.vectors().rasterCount(), 0u);

    board->graphics().lineStyle(10, 0xE5484D);
    board->graphics().moveTo(700, 500);
    board->graphics().lineTo(800, 500);
    canvas.draw(renderer, t.stage);
    board->graphics().lineTo(900, 500);
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(850, 500), opaque(0xE5484D));
    EXPECT_EQ(canvas.at(150, 110), opaque(palette::light));
}

TEST(VectorCache, MovingTheDrawingRastersItAgainInItsNewPlace) {
    TinyStage t;
    auto board = t.add(std::make_shared<stage::Shape>());
    Renderer renderer;
    Canvas canvas;
    for (int step = 0; step < 2; ++step) {
        drawStep(board->graphics(), step);
        canvas.draw(renderer, t.stage);
    }
    ASSERT_EQ(canvas.at(330, 205), opaque(0x2F6FDE));
    board->setPosition(0, 200);
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(330, 205), opaque(palette::light));
    EXPECT_EQ(canvas.at(330, 405), opaque(0x2F6FDE));
}

}  // namespace
}  // namespace render::testing
