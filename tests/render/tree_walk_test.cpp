// The walk of the tree: placement, visibility, layers of alpha and tint, masks.
#include <gtest/gtest.h>

#include "canvas.h"

namespace render::testing {
namespace {

// Builds small trees of nodes, draws them with a Renderer and compares single points with the
// colour expected there. Shapes stand on the plain palette::light background, so one that is
// missing, misplaced or wrongly shown changes a sampled point. canvas.at takes stage coordinates
// whatever the scale, while canvas.pixel takes those of the surface. Some tests change a node or
// the context between draws of one renderer, which shows that nothing of the earlier state stays
// behind.
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

TEST(TreeWalk, FilledRectangleCoversExactlyItsPixelsAtEveryScale) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        TinyStage t;
        auto parent = t.add(std::make_shared<stage::Clip>());
        parent->setPosition(100, 50);
        t.add(filledRect({10, 10, 40, 20}, red), parent.get());  // stage 110,60 .. 150,80
        Renderer renderer;
        Canvas canvas(scale);
        canvas.draw(renderer, t.stage);

        EXPECT_EQ(canvas.at(110, 60), opaque(red));
        // The samples sit on both sides of each edge: 149.9 falls in column 149 at scale 1 and 299
        // at scale 2, the last red one in both, and 150 in the first one outside.
        EXPECT_EQ(canvas.at(149.9, 79.9), opaque(red));
        EXPECT_EQ(canvas.at(109.9, 60), opaque(palette::light));
        EXPECT_EQ(canvas.at(150, 70), opaque(palette::light));
        EXPECT_EQ(canvas.at(130, 80), opaque(palette::light));
        EXPECT_EQ(canvas.at(0, 0), opaque(palette::light));
        EXPECT_EQ(canvas.at(1023.9, 599.9), opaque(palette::light));
    }
}

TEST(TreeWalk, HiddenOrEmptyNodesDrawNothingAndLeaveTheRestDrawn) {
    struct Case {
        const char* what;
        std::function<void(stage::Clip& parent, stage::Shape& shape)> hide;
    };
    const Case cases[] = {
        {"invisible", [](stage::Clip&, stage::Shape& s) { s.setVisible(false); }},
        {"invisible parent", [](stage::Clip& p, stage::Shape&) { p.setVisible(false); }},
        {"alpha 0", [](stage::Clip&, stage::Shape& s) { s.setAlpha(0); }},
        {"scaled to nothing", [](stage::Clip& p, stage::Shape&) { p.setScaleX(0); }},
        {"used as a mask", [](stage::Clip& p, stage::Shape& s) {
             // The shape becomes the mask of its own parent. A mask is not painted itself and the
             // parent has no other child, so nothing is left to see.
             p.setMask(std::static_pointer_cast<stage::Node>(s.shared_from_this()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyStage t;
        auto parent = t.add(std::make_shared<stage::Clip>());
        auto shape = t.add(filledRect({0, 0, 100, 100}, red), parent.get());
        // A node scaled to width 0 has a matrix that cannot be inverted. Setting one puts a cairo
        // context into an error state in which later drawing does nothing, and this square would
        // be missing.
        t.add(filledRect({200, 0, 50, 50}, blue));  // drawn after: the walk must go on
        c.hide(*parent, *shape);
        Renderer renderer;
        Canvas canvas;
        canvas.draw(renderer, t.stage);
        EXPECT_EQ(canvas.at(50, 50), opaque(palette::light));
        EXPECT_EQ(canvas.at(225, 25), opaque(blue));
    }
}

TEST(TreeWalk, HalfAlphaFadesASubtreeAsOneLayer) {
    TinyStage t;
    auto parent = t.add(std::make_shared<stage::Clip>());
    parent->setAlpha(0.5);
    t.add(filledRect({0, 0, 100, 100}, red), parent.get());
    t.add(filledRect({50, 0, 100, 100}, red), parent.get());  // overlaps the first on x 50..100
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);

    Rgba alone = canvas.at(25, 50), overlap = canvas.at(75, 50);
    EXPECT_LE(distance(alone, overlap), 1) << alone << " vs " << overlap;
    // Red mixed evenly with the background gives {249, 123, 125}. Were each child faded by itself,
    // the overlap would be mixed twice and its green would fall to about 61.
    Rgba half{(255 + 0xF4) / 2, 0xF7 / 2, 0xFB / 2, 255};
    EXPECT_LE(distance(alone, half), 2) << alone;
}

TEST(TreeWalk, TintMixesItsColourIntoTheShapeOnly) {
    struct Case {
        double amount;
        Rgba expected;
    };
    // Half white in pure red leaves red at 255 and lifts green and blue to 127.5, rounded to 128;
    // the tolerance of 1 allows either rounding.
    for (const Case& c : {Case{1, opaque(0xFFFFFF)}, Case{0.5, Rgba{255, 128, 128, 255}}}) {
        SCOPED_TRACE(c.amount);
        TinyStage t;
        auto shape = t.add(filledRect({100, 100, 50, 50}, red));
        shape->setTint({0xFFFFFF, c.amount});
        Renderer renderer;
        Canvas canvas;
        canvas.draw(renderer, t.stage);
        EXPECT_LE(distance(canvas.at(125, 125), c.expected), 1) << canvas.at(125, 125);
        EXPECT_EQ(canvas.at(90, 125), opaque(palette::light));  // transparent pixels stay so
    }
}

TEST(TreeWalk, MaskCutsAThickStrokeAtTheEdgeOfItsRectangle) {
    TinyStage t;
    auto holder = t.add(std::make_shared<stage::Clip>());
    holder->setPosition(100, 0);
    auto pen = t.add(std::make_shared<stage::Shape>(), holder.get());
    // The stroke is centred on its path, so it covers y 80..120, and with the holder's offset x
    // 100..500.
    pen->graphics().lineStyle(40, blue);
    pen->graphics().moveTo(0, 100);
    pen->graphics().lineTo(400, 100);
    // The mask lives elsewhere in the tree: its own global place counts.
    auto maskHolder = t.add(std::make_shared<stage::Clip>());
    maskHolder->setPosition(50, 50);
    auto mask = t.add(filledRect({0, 0, 200, 100}, red), maskHolder.get());  // stage 50..250 × 50..150
    pen->setMask(mask);
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);

    EXPECT_EQ(canvas.at(200, 100), opaque(blue));
    EXPECT_EQ(canvas.at(249.5, 100), opaque(blue));
    // Placed by the pen's parent instead of its own, the mask would reach from 100 to 300 and this
    // point would be blue.
    EXPECT_EQ(canvas.at(250.5, 100), opaque(palette::light));  // stroke goes on to x 500 unmasked
    EXPECT_EQ(canvas.at(400, 100), opaque(palette::light));
    // Inside the mask but above the stroke, so only a painted mask could colour it.
    EXPECT_EQ(canvas.at(200, 60), opaque(palette::light));  // mask fill itself is not drawn
}

TEST(TreeWalk, RotatedAndMirroredNodesDrawWhereTheirTransformPutsThem) {
    TinyStage t;
    auto turned = t.add(filledRect({0, 0, 100, 20}, red, 300, 100));
    // With y pointing down the turn is clockwise: local x,y lands on 300 - y, 100 + x, so the
    // corner 100,20 goes to 280,200.
    turned->setRotation(90);  // now covers x 280..300, y 100..200
    auto mirrored = t.add(filledRect({0, 0, 50, 50}, blue, 600, 100));
    mirrored->setScaleX(-1);  // covers x 550..600
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(290, 150), opaque(red));
    // Red here would mean that the rotation was ignored, as the unturned bar covers x 300..400.
    EXPECT_EQ(canvas.at(350, 105), opaque(palette::light));
    EXPECT_EQ(canvas.at(575, 125), opaque(blue));
    EXPECT_EQ(canvas.at(625, 125), opaque(palette::light));
}

TEST(TreeWalk, ContextThatIsAlreadyScaledIsNotScaledTwice) {
    // The window may scale the context itself, or hand over a high-DPI
    // surface; the stage still covers scale pixels per stage pixel.
    TinyStage t;
    t.add(filledRect({100, 100, 10, 10}, red));
    Renderer renderer;
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        Canvas canvas(2);
        {
            // The context ends with this block, before the surface's scale is set back and its
            // pixels are read.
            ContextPtr cr = contextOn(canvas.surface());
            if (way == 0) cairo_scale(cr.get(), 2, 2);
            else cairo_surface_set_device_scale(canvas.surface(), 2, 2);
            // The 2 is the total scale wanted, not a further factor. The square must fill pixels
            // 200..219; scaled twice it would start at 400.
            renderer.draw(cr.get(), t.stage, 2);
        }
        cairo_surface_set_device_scale(canvas.surface(), 1, 1);
        // Cairo requires a flush before an image surface's memory is read directly.
        cairo_surface_flush(canvas.surface());
        EXPECT_EQ(canvas.pixel(201, 201), opaque(red));
        EXPECT_EQ(canvas.pixel(219, 219), opaque(red));
        EXPECT_EQ(canvas.pixel(221, 210), opaque(palette::light));
    }
}

}  // namespace
}  // namespace render::testing

namespace render::testing {
namespace {

TEST(TreeWalk, AButtonHeldDownWithoutADownLookShrinksAboutItsCentre) {
    TinyStage t;
    auto button = std::make_shared<stage::Button>();
    button->setPosition(100, 100);
    t.add(button);
    t.add(filledRect({0, 0, 200, 100}, 0xFF0000), button.get());
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(101, 101), opaque(0xFF0000));
    // The press is at the button's centre, the point that stays put. A factor of 0.95, for
    // example, would move the left edge from 100 to 105 and uncover the corner sample.
    t.stage.pointerDown(200, 150);
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(101, 101), opaque(palette::light)) << "the corner moved in";
    EXPECT_EQ(canvas.at(200, 150), opaque(0xFF0000));
    t.stage.pointerUp(200, 150);
    canvas.draw(renderer, t.stage);
    // The shrinking must belong to the pressed state alone; if it were kept in the node's own
    // scale, the corner would stay bare.
    EXPECT_EQ(canvas.at(101, 101), opaque(0xFF0000));
}

}  // namespace
}  // namespace render::testing
