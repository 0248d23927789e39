// Making a screen ready before it shows: warming a hidden node leaves its
// pictures and texts in the caches, in slices when time is short, until
// they are drawn; and the pictures kept stay within their budget.
#include <gtest/gtest.h>

#include <chrono>

#include "canvas.h"

namespace render::testing {
namespace {

/// A hidden panel of `pictures` pictures of different sizes, each with a caption.
std::shared_ptr<stage::Clip> hiddenPanel(TinyStage& t, const std::string& art, int pictures) {
    auto panel = t.add(std::make_shared<stage::Clip>());
    panel->setPosition(100, 1120);  // waiting below the stage, as a screen before its slide-in
    panel->hide();
    stage::TextStyle style;
    style.size = 18;
    for (int i = 0; i < pictures; ++i) {
        auto picture = std::make_shared<stage::Shape>();
        picture->setArt({art, 0, 0, 40.0 + i, 40.0 + i});
        picture->setPosition(60 * i, 0);
        t.add(picture, panel.get());
        auto caption = std::make_shared<stage::TextField>();
        caption->setPosition(60 * i, 50);
        caption->setSize(60, 24);
        caption->setStyle(style);
        caption->setText("n.º " + std::to_string(i + 1));
        t.add(caption, panel.get());
    }
    return panel;
}

TEST(Warm, AHiddenScreenIsReadyWhenItShowsEvenMuchLater) {
    TempDir dir;
    TinyStage t;
    auto panel = hiddenPanel(t, dir.file("disc.svg", redDiscSvg), 5);
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    ASSERT_EQ(renderer.art().rasterCount(), 0u);
    EXPECT_TRUE(renderer.warm(*panel, 1));
    const std::size_t rasters = renderer.art().rasterCount(), texts = renderer.texts().size();
    EXPECT_EQ(rasters, 5u);
    EXPECT_EQ(texts, 5u);

    // Frames of something else go by, longer than unused pictures are kept.
    for (std::uint64_t i = 0; i < 2 * ArtCache::keepFrames; ++i) canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.art().rasterCount(), rasters);
    EXPECT_EQ(renderer.texts().size(), texts);

    panel->setY(300);
    panel->show();
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.art().rasterCount(), rasters) << "nothing made afresh";
    EXPECT_EQ(renderer.texts().size(), texts);
    EXPECT_EQ(canvas.at(120, 320), opaque(0xFF0000));
}

TEST(Warm, ADeadlineCutsItIntoSlicesThatEndUpWithEverything) {
    TempDir dir;
    TinyStage t;
    auto panel = hiddenPanel(t, dir.file("disc.svg", redDiscSvg), 8);
    Renderer renderer;
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    int slices = 1;
    while (!renderer.warm(*panel, 2, past)) {
        ASSERT_LT(slices++, 40) << "each slice makes one picture or text at least";
    }
    EXPECT_GT(slices, 1);
    EXPECT_EQ(renderer.art().rasterCount(), 8u);
    EXPECT_EQ(renderer.texts().size(), 8u);
}

TEST(Warm, PicturesOverTheBudgetGoLongestUnusedFirstButNeverOneOnScreen) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    TinyStage t;
    auto shown = t.add(std::make_shared<stage::Shape>());
    shown->setArt({disc, 0, 0, 600, 600});  // 1.4 MB
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    // Screens made ahead and never shown, 1 MB each.
    std::vector<std::shared_ptr<stage::Shape>> ahead;
    for (int i = 0; i < 20; ++i) {
        auto s = t.add(std::make_shared<stage::Shape>());
        s->setArt({disc, 0, 0, 500.0 + i, 500});
        s->hide();
        renderer.warm(*s, 1);
        ahead.push_back(s);
        canvas.draw(renderer, t.stage);
        EXPECT_LE(renderer.art().bytes(), PictureBudget::budgetAtScale1) << "after " << i + 1;
    }
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(300, 300), opaque(0xFF0000));
    // The last ones made are still there: showing them makes nothing new.
    const std::size_t before = renderer.art().rasterCount();
    ahead.back()->show();
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.art().rasterCount(), before);
}

}  // namespace
}  // namespace render::testing
