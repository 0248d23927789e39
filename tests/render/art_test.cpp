// Art from SVG files: drawn from a raster cache, missing files tolerated,
// and the shape (not the box) taking the pointer.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/art_hit_test.h"

namespace render::testing {
namespace {

// The box is in the shape's own coordinates and x, y move the shape: a box at (20, 20) in a shape
// at (100, 100) starts at (120, 120) on the stage.
std::shared_ptr<stage::Shape> artShape(const std::string& file, stage::Rect box, double x = 0,
                                       double y = 0) {
    auto shape = std::make_shared<stage::Shape>();
    shape->setPosition(x, y);
    shape->setArt({file, box.x, box.y, box.width, box.height});
    return shape;
}

TEST(Art, SvgIsDrawnIntoItsBoxAtEveryScale) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        TinyStage t;
        t.add(artShape(disc, {20, 20, 200, 100}, 100, 100));  // drawn 200×100: the disc fits its height
        // A new renderer for each scale, so that the raster count below starts from zero.
        Renderer renderer;
        Canvas canvas(scale);
        canvas.draw(renderer, t.stage);
        // The box covers 120 to 320 across and 120 to 220 down. The square picture keeps its
        // aspect and is centred, so the disc has its centre at (220, 170) and a radius of 50. Its
        // left edge is at x = 170: 172 lies inside it and 165 outside.
        EXPECT_EQ(canvas.at(220, 170), opaque(0xFF0000));          // centre of the box
        EXPECT_EQ(canvas.at(172, 170), opaque(0xFF0000));          // left edge of the disc
        EXPECT_EQ(canvas.at(125, 125), opaque(palette::light));    // a corner of the box
        EXPECT_EQ(canvas.at(165, 170), opaque(palette::light));    // beside the disc
        canvas.draw(renderer, t.stage);
        EXPECT_EQ(renderer.art().rasterCount(), 1u);  // drawn again from the same raster
    }
}

TEST(Art, MissingOrBrokenPicturesDrawNothingAndAreReportedOnce) {
    TempDir dir;
    // Three ways to fail: no file at all, a file cut off inside an attribute, and a file without a
    // byte in it.
    std::string broken = dir.file("broken.svg", "<svg><circle r=");
    std::string empty = dir.file("empty.svg", "");
    std::string good = dir.file("disc.svg", redDiscSvg);
    TinyStage t;
    t.add(artShape(dir.path("missing.svg"), {0, 0, 100, 100}));
    t.add(artShape(broken, {100, 0, 100, 100}));
    t.add(artShape(empty, {200, 0, 100, 100}));
    t.add(artShape(good, {300, 0, 100, 100}));
    Renderer renderer;
    std::vector<std::string> reported;
    renderer.setProblemReporter([&](const std::string& m) { reported.push_back(m); });
    Canvas canvas;
    // Three frames with three bad pictures would give nine reports if each frame reported them
    // again; three are expected.
    for (int frame = 0; frame < 3; ++frame) canvas.draw(renderer, t.stage);

    // The bad pictures fill x = 0 to 300 and the good one starts at 300, so one bad picture must
    // not stop the next from being drawn.
    EXPECT_EQ(canvas.inkedPixels({0, 0, 300, 100}), 0);
    EXPECT_EQ(canvas.at(350, 50), opaque(0xFF0000));
    ASSERT_EQ(reported.size(), 3u);
    // Reports come in drawing order, and the missing file belongs to the first child added.
    EXPECT_NE(reported[0].find("missing.svg"), std::string::npos) << reported[0];
    EXPECT_EQ(renderer.problems(), reported);
}

TEST(Art, ButtonsShowTheLookOfTheirState) {
    TempDir dir;
    std::string up = dir.file("up.svg", redDiscSvg);
    std::string over = dir.file("over.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                            R"(<rect width="10" height="10" fill="#0000FF"/></svg>)");
    TinyStage t;
    auto button = t.add(std::make_shared<stage::Button>());
    button->setArt({up, 0, 0, 100, 100});
    // Both looks fill the same box, so the colour at its centre tells which one was drawn.
    button->setOverArt({over, 0, 0, 100, 100});
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(50, 50), opaque(0xFF0000));
    button->setState(stage::Button::State::Over);
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(50, 50), opaque(0x0000FF));
    button->setState(stage::Button::State::Down);  // no down look: the over look stays
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(50, 50), opaque(0x0000FF));
}

TEST(ArtHitTest, TheDrawnShapeTakesThePointerNotItsTransparentCorners) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    ArtHitTest test;
    // The points below are measured from the corner of the box, so its offset of (30, 40) plays no
    // part in them. The disc has its centre at (30, 30) and a radius of 30: (3, 3) is about 38
    // away and misses, (59.5, 30) is 29.5 away and hits. The right edge itself, x = 60, is already
    // outside.
    stage::ArtRef art{disc, 30, 40, 60, 60};
    struct Case {
        stage::Point p;
        bool hits;
    };
    for (const Case& c : {Case{{30, 30}, true}, Case{{1, 30}, true}, Case{{3, 3}, false},
                          Case{{57, 57}, false}, Case{{59.5, 30}, true}, Case{{-1, 30}, false},
                          Case{{60, 30}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(test.artHits(art, c.p), c.hits);
    }
    // A picture that cannot be read counts as its whole box, as without the test.
    EXPECT_TRUE(test.artHits({dir.path("missing.svg"), 0, 0, 60, 60}, {3, 3}));
}

TEST(ArtHitTest, TheStageUsesItForItsHitTest) {
    TempDir dir;
    TinyStage t;
    t.stage.setArtHitTest(ArtHitTest::forStage(std::make_shared<ArtHitTest>()));
    auto clip = t.add(std::make_shared<stage::Clip>());  // shapes are the drawn area of their clip
    t.add(artShape(dir.file("disc.svg", redDiscSvg), {0, 0, 100, 100}, 200, 200), clip.get());
    // The disc's centre is at (250, 250) and its radius is 50. The hit is reported as the clip,
    // not as the shape inside it; (203, 203) is about 66 from the centre, so nothing is found
    // there.
    EXPECT_EQ(t.stage.hitTest({250, 250}), clip.get());
    EXPECT_EQ(t.stage.hitTest({203, 203}), nullptr);
}

}  // namespace
}  // namespace render::testing
