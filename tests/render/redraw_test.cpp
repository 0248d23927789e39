// Redrawing only what changed: after every kind of change, a renderer that
// kept its last frame must show exactly what a fresh one draws.
#include <gtest/gtest.h>

#include "canvas.h"

namespace render::testing {
namespace {

// Counts the pixels with a channel more than 8 apart. The size is taken from a, so b must be at
// least as large.
int pixelsDiffering(const Canvas& a, const Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += distance(a.pixel(x, y), b.pixel(x, y)) > 8;
    return n;
}

std::shared_ptr<stage::TextField> text(const std::string& s, double x, double y) {
    auto f = std::make_shared<stage::TextField>();
    f->setPosition(x, y);
    f->setSize(200, 30);
    stage::TextStyle style;
    style.size = 20;
    style.color = palette::ink;
    f->setStyle(style);
    f->setText(s);
    return f;
}

TEST(Redraw, EveryChangeShowsAsInAFreshDrawingAndSmallOnesRedrawLittle) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    TinyStage t;
    auto score = t.add(text("Pontos: 0", 20, 20));
    auto panel = t.add(std::make_shared<stage::Clip>());
    panel->setPosition(300, 100);
    auto picture = std::make_shared<stage::Shape>();
    picture->setArt({disc, 0, 0, 80, 80});
    // Picture and caption sit inside the panel, so fading or tinting the panel changes them too,
    // although neither is touched itself.
    t.add(picture, panel.get());
    auto caption = t.add(text("Escolhe um número", 0, 90), panel.get());
    auto answer = t.add(text("", 20, 200));
    answer->setInput(true);
    answer->setBackground(true);
    auto button = t.add(std::make_shared<stage::Button>());
    button->setPosition(600, 100);
    button->setArt({disc, 0, 0, 60, 60});
    button->setOverArt({dir.file("over.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                             R"(<rect width="10" height="10" fill="#2F6FDE"/></svg>)"),
                        0, 0, 60, 60});
    auto combo = std::make_shared<stage::ComboBox>();
    combo->setPosition(600, 300);
    for (const char* item : {"2", "3", "4", "5", "6", "7", "8"}) combo->addItem({item, ""});
    // Seven items in four rows leave something to scroll to in the open list.
    combo->setRowCount(4);
    t.add(combo);
    auto pen = t.add(std::make_shared<stage::Shape>());
    // Sets a style without drawing: the first stroke comes from a step, after the first frame.
    pen->graphics().lineStyle(6, 0xE5484D);

    // One change to the tree, made between two frames. A false small sets no limit on the redrawn
    // area; it does not demand a large one.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool small;  // should redraw a small part of the frame only
    };
    // Shared by both stroke steps, as the lambda holds it by reference even when copied: the first
    // stroke starts at y = 420, the second at 432.
    int stroke = 0;
    auto drawStroke = [&] {
        double y = 420 + 12 * stroke++;
        pen->graphics().moveTo(40, y);
        pen->graphics().lineTo(240, y + 20);
        pen->graphics().lineTo(300, y);
    };
    // The order matters, as each step works on the tree the last one left. The list must be open
    // before a row is hovered or the list scrolls, the caption hidden before it is shown again,
    // and the pen must have drawn before it is cleared. The hover aims 2.5 rows below the closed
    // box, at the middle of the third row.
    const Step steps[] = {
        {"nothing", [] {}, true},
        {"a text", [&] { score->setText("Pontos: 10"); }, true},
        {"a move", [&] { picture->setPosition(20, 0); }, true},
        {"a hidden node", [&] { caption->hide(); }, true},
        {"focus", [&] { t.stage.setFocus(answer.get()); }, true},
        {"typing", [&] { answer->typeText("12"); }, true},
        {"a button look", [&] { button->setState(stage::Button::State::Over); }, true},
        {"a pen stroke", drawStroke, true},
        {"another stroke", drawStroke, true},
        {"a list opening", [&] { combo->open(); }, true},
        {"a hovered row", [&] { t.stage.pointerMove(650, 300 + combo->height() + combo->rowHeight() * 2.5); }, true},
        {"the list scrolling", [&] { t.stage.wheel(2); }, true},
        {"a fade", [&] { panel->setAlpha(0.5); }, false},
        {"a tint", [&] { panel->setTint({0xFFFFFF, 0.5}); }, false},
        {"a node removed", [&] { t.root.removeChild(*button); }, false},
        {"the list closing", [&] { combo->close(); }, false},
        {"the pen cleared", [&] { pen->graphics().clear(); }, true},
        {"a node shown again", [&] { caption->show(); }, false},
    };

    // One renderer keeps a copy of the frame and paints a cleared canvas in
    // full; the other paints only the changes onto a canvas that keeps them.
    Renderer kept, onTarget;
    // Set before the first frame, so that this renderer works the same way throughout.
    onTarget.setTarget(Renderer::Target::KeepsFrame);
    Canvas canvas, target;
    // The first frames are drawn in full and stay outside the loop, so the steps measure changes
    // alone.
    canvas.draw(kept, t.stage);
    target.drawOver(onTarget, t.stage);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        canvas.draw(kept, t.stage);
        target.drawOver(onTarget, t.stage);
        // Without an earlier frame to build on, this renderer has to draw everything, which makes
        // it the reference for the other two.
        Renderer fresh;
        Canvas expected;
        expected.draw(fresh, t.stage);
        EXPECT_EQ(pixelsDiffering(canvas, expected), 0);
        EXPECT_EQ(pixelsDiffering(target, expected), 0);
        // Ties the reported count to the rectangles really painted; otherwise the limit below
        // could pass on a wrong count.
        long painted = 0;
        for (const PixelRect& r : onTarget.lastPainted()) painted += r.area();
        EXPECT_EQ(painted, onTarget.lastRedrawnPixels()) << "it paints where it says";
        if (step.small) {
            // A tenth of the stage, 61440 pixels. Moving the 80×80 picture by 20 touches an area
            // of 100×80 = 8000, far below it.
            EXPECT_LT(kept.lastRedrawnPixels(), 1024 * 600 / 10);
            EXPECT_LT(onTarget.lastRedrawnPixels(), 1024 * 600 / 10);
        }
    }
}

TEST(Redraw, WhatLiesOffTheTargetIsNeitherRasterisedNorPainted) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    TinyStage t;
    auto below = t.add(std::make_shared<stage::Shape>());
    below->setArt({disc, 0, 0, 80, 80});
    below->setPosition(300, 1120);  // out of view, as a screen waiting to slide in
    auto shown = t.add(std::make_shared<stage::Shape>());
    shown->setArt({disc, 0, 0, 80, 80});
    shown->setPosition(300, 100);
    // Each mode starts with its own renderer and an empty canvas, so nothing drawn in the first
    // round can help the second.
    for (auto target : {Renderer::Target::Any, Renderer::Target::KeepsFrame}) {
        Renderer renderer;
        renderer.setTarget(target);
        Canvas canvas;
        canvas.drawOver(renderer, t.stage);
        EXPECT_EQ(renderer.art().rasterCount(), 1u);
        // The centre of the shown disc: half of 80 added to its position (300, 100).
        EXPECT_EQ(canvas.at(340, 140), opaque(0xFF0000));
        below->setY(400);  // slides in
        canvas.drawOver(renderer, t.stage);
        // Having been skipped before, the shape must now be drawn as it comes into view, with its
        // centre at y = 400 + 40.
        EXPECT_EQ(canvas.at(340, 440), opaque(0xFF0000));
        // Back out of view, as the next mode must start from the same tree.
        below->setY(1120);
    }
}

TEST(Redraw, InvalidateAndAMovedTargetRedrawEverything) {
    TinyStage t;
    t.add(filledRect({10, 10, 20, 20}, 0xFF0000));
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    // Canvas::draw wipes the surface, yet no pixel counts as redrawn: the frame is put back from
    // the renderer's own copy.
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.lastRedrawnPixels(), 0);
    renderer.invalidate();
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.lastRedrawnPixels(), 1024 * 600);

    // A window letterboxed elsewhere: the stage lands in its new place in full.
    Canvas wide(1.25);
    {
        // Draws through a context of its own, since Canvas::draw would pass the scale 1.25 and has
        // no room for an offset.
        ContextPtr cr = contextOn(wide.surface());
        // The stage now covers x = 100 to 1124 of a surface 1280 wide. The square at 10 to 30
        // lands at 110 to 130, so (120, 20) is its middle.
        cairo_translate(cr.get(), 100, 0);
        renderer.draw(cr.get(), t.stage, 1);
    }
    cairo_surface_flush(wide.surface());
    EXPECT_EQ(wide.pixel(120, 20), opaque(0xFF0000));
    EXPECT_EQ(wide.pixel(100, 5), opaque(palette::light));
    // The canvas was not cleared by anyone and starts transparent, so alpha 0 shows that the
    // renderer kept to its stage.
    EXPECT_EQ(wide.pixel(99, 5).a, 0);  // left of the stage: the caller's
}

// A stroke starts with a frame that only sets a style and moves the pen:
// the next segment must still redraw only its own few pixels.
TEST(Redraw, AStrokeStartedInAFrameOfItsOwnRedrawsOnlyItsSegments) {
    TinyStage t;
    auto board = t.add(std::make_shared<stage::Shape>());
    stage::Graphics& g = board->graphics();
    g.lineStyle(6, 0xE5484D);
    // Fills 50 rows of 40 short lines, from (20, 20) to about (966, 515). Redrawing the bounds of
    // the whole drawing would thus cost several hundred thousand pixels and break the limit below.
    for (int i = 0; i < 2000; ++i) {
        g.moveTo(20 + (i % 40) * 24, 20 + (i / 40) * 10);
        g.lineTo(30 + (i % 40) * 24, 25 + (i / 40) * 10);
    }
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    board->graphics().lineStyle(7, 0x2F6FDE);
    // Style and pen position leave no ink, but this frame still has to remember them: the next one
    // brings just the end of the segment.
    board->graphics().moveTo(500, 300);
    canvas.draw(renderer, t.stage);
    board->graphics().lineTo(510, 305);
    canvas.draw(renderer, t.stage);
    // The segment spans 10×5 and its width of 7 adds 3.5 on each side, about 17×12 = 204 pixels,
    // which leaves room for margins.
    EXPECT_LT(renderer.lastRedrawnPixels(), 1000) << "only the new segment's pixels";
    Renderer fresh;
    Canvas reference;
    reference.draw(fresh, t.stage);
    // Allows a few pixels to differ, out of 614400, where the new segment was painted into the
    // kept frame.
    EXPECT_LT(pixelsDiffering(canvas, reference), 40);
}

}  // namespace
}  // namespace render::testing
