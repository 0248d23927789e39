// One budget for every picture kept: the caches count their bytes in it,
// and over it the least recently used picture of any of them goes first,
// never one in use in the frame under way; a picture dropped is made again
// when it is next needed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"
#include "render/art_hit_test.h"
#include "render/picture_budget.h"

namespace render::testing {
namespace {

/// A cache of pictures with given sizes and last uses, as the budget sees it.
class FakeHolder : public PictureBudget::Holder {
public:
    FakeHolder(PictureBudget& budget, std::vector<std::pair<std::size_t, std::uint64_t>> pictures)
        : budget_(budget), pictures_(std::move(pictures)) {
        for (auto& [bytes, used] : pictures_) budget_.charge(bytes);
        budget_.add(*this);
    }
    ~FakeHolder() { budget_.remove(*this); }
    bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const override {
        auto it = pick(now);
        if (it == pictures_.end()) return false;
        lastUsed = it->second;
        return true;
    }
    void dropOldest(std::uint64_t now) override {
        auto it = pick(now);
        budget_.release(it->first);
        dropped.push_back(it->second);
        pictures_.erase(it);
    }
    std::vector<std::uint64_t> dropped;  // the last uses of the pictures dropped, in order

private:
    std::vector<std::pair<std::size_t, std::uint64_t>>::const_iterator pick(std::uint64_t now) const {
        auto best = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second < now && (best == pictures_.end() || it->second < best->second)) best = it;
        return best;
    }
    PictureBudget& budget_;
    std::vector<std::pair<std::size_t, std::uint64_t>> pictures_;
};

/// A budget moved on to frame `frame`, with nothing dropped on the way.
void runTo(PictureBudget& budget, std::uint64_t frame) {
    std::size_t kept = budget.budget();
    budget.setBudget(std::numeric_limits<std::size_t>::max());
    while (budget.now() < frame) budget.endFrame();
    budget.setBudget(kept);
}

TEST(PictureBudget, OverItTheOldestOfAllCachesGoFirstUntilTheRestFits) {
    PictureBudget budget;
    runTo(budget, 10);
    FakeHolder art(budget, {{400, 2}, {400, 7}, {400, 9}});
    FakeHolder text(budget, {{300, 3}, {300, 5}});
    budget.setBudget(1200);
    EXPECT_EQ(budget.bytes(), 1800u);
    budget.endFrame();
    // 1800 - 400 (used in frame 2) - 300 (frame 3) = 1100: within.
    EXPECT_EQ(art.dropped, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(text.dropped, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(budget.bytes(), 1100u);
    EXPECT_EQ(budget.now(), 11u);
}

TEST(PictureBudget, WhatIsInUseInThisFrameStaysEvenOverIt) {
    PictureBudget budget;
    runTo(budget, 4);
    FakeHolder art(budget, {{1000, 4}, {1000, 1}});
    FakeHolder text(budget, {{1000, 4}});
    budget.setBudget(500);
    budget.endFrame();
    EXPECT_EQ(art.dropped, (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(text.dropped.empty());
    EXPECT_EQ(budget.bytes(), 2000u) << "the pictures on screen are over the budget, and kept";
}

TEST(PictureBudget, ReleasingMoreThanChargedLeavesNothingRatherThanWrappingRound) {
    PictureBudget budget;
    budget.charge(100);
    budget.release(250);
    EXPECT_EQ(budget.bytes(), 0u);
}

TEST(PictureBudget, GrowsWithThePixelsOfTheScale) {
    const std::size_t one = PictureBudget::budgetAtScale1;
    struct Case {
        double scale;
        std::size_t budget;
    } cases[] = {{1, one},     {2, 4 * one},  {1.5, std::size_t(2.25 * one)},
                 {0.5, one},   {0, one},      {-3, one},
                 {std::nan(""), one},         {std::numeric_limits<double>::infinity(), one},
                 {100, 64 * one}};
    for (const Case& c : cases) EXPECT_EQ(PictureBudget::forScale(c.scale), c.budget) << "scale " << c.scale;
}

/// A context that draws onto `canvas` one pixel a unit, as a frame at scale 1.
struct Frame {
    Canvas canvas;
    ContextPtr cr{contextOn(canvas.surface())};
};

/// A drawing of many short strokes: kept rasterised even when it does not grow.
std::shared_ptr<stage::Shape> largeDrawing() {
    auto shape = std::make_shared<stage::Shape>();
    shape->graphics().lineStyle(3, 0x0000FF);
    shape->graphics().moveTo(10, 10);
    for (std::size_t i = 0; i < VectorCache::largeDrawing; ++i)
        shape->graphics().lineTo(10 + double(i % 50) * 4, 10 + double(i / 50) * 20);
    return shape;
}

TEST(PictureBudget, ArtTextAndDrawingsShareItAndTheLongestUnusedGoesWhicheverItIs) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    auto budget = std::make_shared<PictureBudget>();
    Problems problems;
    auto documents = std::make_shared<SvgDocuments>();
    ArtCache art(documents, budget);
    TextCache texts(problems, budget);
    VectorCache vectors(budget);
    Frame frame;
    cairo_t* cr = frame.cr.get();
    stage::TextStyle style;
    style.size = 40;
    const PixelRect output{0, 0, frame.canvas.width(), frame.canvas.height()};
    auto drawing = largeDrawing();

    // Frame 1: a text; frame 2: a drawing; frame 3: a picture.
    const TextBlock& caption = texts.get({"Múltiplos e divisores", &style});
    texts.paint(cr, caption, {0, 0});
    budget->endFrame();
    vectors.draw(cr, *drawing, drawing->graphics(), output);
    budget->endFrame();
    art.draw(cr, {disc, 0, 0, 200, 200});
    EXPECT_GT(texts.bytes(), 0u);
    EXPECT_GT(vectors.bytes(), 0u);
    EXPECT_EQ(art.bytes(), 200u * 200 * 4);
    EXPECT_EQ(budget->bytes(), texts.bytes() + vectors.bytes() + art.bytes());

    // Room for the picture and the drawing, not the text as well: the text,
    // the longest unused, goes, though its own cache is the smallest.
    budget->setBudget(art.bytes() + vectors.bytes());
    budget->endFrame();
    EXPECT_EQ(texts.bytes(), 0u);
    EXPECT_GT(vectors.bytes(), 0u);
    EXPECT_EQ(budget->bytes(), vectors.bytes() + art.bytes());
    EXPECT_EQ(texts.size(), 1u) << "its layout stays: only the raster is dropped";

    // Shown again, the text is rasterised afresh, and now the drawing is the oldest.
    const std::uint64_t made = texts.made();
    texts.paint(cr, texts.get({"Múltiplos e divisores", &style}), {0, 300});
    EXPECT_EQ(texts.made(), made + 1);
    EXPECT_GT(texts.bytes(), 0u);
    budget->setBudget(art.bytes() + texts.bytes());
    budget->endFrame();
    EXPECT_EQ(vectors.bytes(), 0u);
    EXPECT_EQ(vectors.rasterCount(), 0u);
    EXPECT_EQ(budget->bytes(), texts.bytes() + art.bytes());
}

TEST(PictureBudget, ADrawingWhoseRasterWentIsDrawnAgainWithTheSamePixels) {
    auto budget = std::make_shared<PictureBudget>();
    VectorCache vectors(budget);
    auto drawing = largeDrawing();
    Frame first, again;
    const PixelRect output{0, 0, first.canvas.width(), first.canvas.height()};
    vectors.draw(first.cr.get(), *drawing, drawing->graphics(), output);
    cairo_surface_flush(first.canvas.surface());
    budget->endFrame();
    budget->setBudget(0);
    budget->endFrame();
    ASSERT_EQ(vectors.rasterCount(), 0u);
    vectors.draw(again.cr.get(), *drawing, drawing->graphics(), output);
    cairo_surface_flush(again.canvas.surface());
    EXPECT_EQ(vectors.rasterCount(), 1u);
    EXPECT_GT(first.canvas.pixel(10, 10).a, 0) << "the stroke starts there";
    for (auto [x, y] : {std::pair{10, 10}, {50, 10}, {110, 30}, {300, 300}})
        EXPECT_EQ(again.canvas.pixel(x, y), first.canvas.pixel(x, y)) << x << "," << y;
}

TEST(PictureBudget, HitTestMasksCountInTheRenderersBudgetAndStillAnswerOnceDropped) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    Renderer renderer;
    ArtHitTest test(renderer.documents(), renderer.pictures());
    auto budget = renderer.pictures();
    EXPECT_TRUE(test.artHits({disc, 0, 0, 100, 100}, {50, 50}));
    budget->endFrame();
    EXPECT_FALSE(test.artHits({disc, 0, 0, 300, 300}, {5, 5})) << "a transparent corner";
    EXPECT_EQ(test.bytes(), 100u * 100 + 300u * 300);
    EXPECT_EQ(budget->bytes(), test.bytes());

    budget->setBudget(300 * 300);
    budget->endFrame();
    EXPECT_EQ(test.maskCount(), 1u) << "the mask used longest ago goes";
    EXPECT_EQ(budget->bytes(), 300u * 300);
    EXPECT_TRUE(test.artHits({disc, 0, 0, 100, 100}, {50, 50}));
    EXPECT_FALSE(test.artHits({disc, 0, 0, 100, 100}, {2, 2}));
}

TEST(PictureBudget, ACacheGoneTakesItsBytesWithIt) {
    TempDir dir;
    std::string disc = dir.file("disc.svg", redDiscSvg);
    auto budget = std::make_shared<PictureBudget>();
    auto documents = std::make_shared<SvgDocuments>();
    {
        ArtCache art(documents, budget);
        ArtHitTest test(documents, budget);
        Frame frame;
        art.draw(frame.cr.get(), {disc, 0, 0, 64, 64});
        test.artHits({disc, 0, 0, 64, 64}, {32, 32});
        EXPECT_EQ(budget->bytes(), 64u * 64 * 4 + 64 * 64);
        art.clear();
        EXPECT_EQ(budget->bytes(), 64u * 64);
    }
    EXPECT_EQ(budget->bytes(), 0u);
    budget->setBudget(0);
    budget->endFrame();  // no cache left to ask
}

}  // namespace
}  // namespace render::testing
