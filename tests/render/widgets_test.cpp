// Combo boxes and colour pickers: the closed control, and the open list or
// palette drawn above everything else.
#include <gtest/gtest.h>

#include "canvas.h"

namespace render::testing {
namespace {

// Draws a small stage into a canvas and reads pixels back, comparing them with palette colours.
// Where a glyph or a thin bar has to be found, pixelsNear counts the close pixels in a rectangle
// instead. Samples are meaningful only after a draw that follows the last change to the stage, and
// those on an open list take their place from popupBounds(). The combo built here spans y 100 to
// 140, which fixes where its list opens.
std::shared_ptr<stage::ComboBox> comboWith(int items) {
    auto combo = std::make_shared<stage::ComboBox>();
    combo->setPosition(100, 100);
    combo->setSize(200, 40);
    for (int i = 0; i < items; ++i) combo->addItem({"Item " + std::to_string(i + 1), ""});
    return combo;
}

// Edges are cut to whole pixels, and the right and bottom ones are left out. A pixel counts only
// when its distance is strictly below the tolerance.
int pixelsNear(const Canvas& c, stage::Rect r, std::uint32_t color, int tolerance = 20) {
    int n = 0;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
        for (int x = int(r.x); x < int(r.right()); ++x)
            n += distance(c.at(x, y), opaque(color)) < tolerance;
    return n;
}

TEST(ComboBox, OpenListIsDrawnAboveNodesThatComeLaterInTheTree) {
    TinyStage t;
    auto combo = t.add(comboWith(3));
    auto cover = t.add(filledRect({0, 140, 1024, 300}, 0x3BA55C));  // over where the list opens
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(150, 200), opaque(0x3BA55C));
    EXPECT_GT(pixelsNear(canvas, {110, 100, 150, 40}, palette::ink, 80), 20);  // "Item 1" shown

    combo->open();
    ASSERT_EQ(t.stage.popup(), combo.get());
    canvas.draw(renderer, t.stage);
    stage::Rect list = combo->popupBounds();
    EXPECT_EQ(list.y, 140);
    EXPECT_NE(canvas.at(150, 200), opaque(0x3BA55C));
    EXPECT_EQ(canvas.at(list.right() - 4, list.bottom() - 4), opaque(palette::paper));
    EXPECT_EQ(canvas.at(150, list.bottom() + 5), opaque(0x3BA55C));  // the list ends there
}

TEST(ComboBox, HoveredRowIsHighlightedAndALongListGetsAScrollbar) {
    TinyStage t;
    auto combo = t.add(comboWith(12));
    // Twelve items in four rows leave eight out of view, so the list has to scroll.
    combo->setRowCount(4);
    combo->open();
    stage::Rect list = combo->popupBounds();
    double row = combo->rowHeight();
    // 2.5 row heights down is the middle of the third row shown, hence index 2 past the first
    // visible one.
    t.stage.pointerMove(list.x + 50, list.y + row * 2.5);
    ASSERT_EQ(combo->hoveredRow(), combo->firstVisibleRow() + 2);
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(list.x + 5, list.y + row * 2.5), opaque(palette::highlight));
    EXPECT_EQ(canvas.at(list.x + 5, list.y + row * 1.5), opaque(palette::paper));
    EXPECT_GT(pixelsNear(canvas, {list.right() - 12, list.y + 5, 8, list.height - 10}, palette::border), 40);

    combo->close();
    combo->removeItemAt(11);  // a short list has no scrollbar
    combo->setRowCount(20);
    combo->open();
    canvas.draw(renderer, t.stage);
    // Read again, because the earlier rectangle described the four-row list.
    list = combo->popupBounds();
    EXPECT_LT(pixelsNear(canvas, {list.right() - 12, list.y + 5, 8, list.height - 10}, palette::border), 5);
}

TEST(ComboBox, OpenListFollowsTheScaleAndPlaceOfItsNode) {
    TinyStage t;
    auto holder = t.add(std::make_shared<stage::Clip>());
    holder->setPosition(50, 20);
    holder->setScale(0.5);
    auto combo = t.add(comboWith(3), holder.get());
    combo->open();
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    // At scale 0.5 the 200 wide control covers 100 on the stage. A list drawn unscaled would spill
    // past these bounds and fail the two samples just outside them.
    stage::Rect list = combo->popupBounds();  // already on the stage, scaled
    EXPECT_EQ(canvas.at(list.right() - 3, list.bottom() - 3), opaque(palette::paper));
    EXPECT_EQ(canvas.at(list.right() + 3, list.bottom() - 3), opaque(palette::light));
    EXPECT_EQ(canvas.at(list.right() - 3, list.bottom() + 3), opaque(palette::light));
}

TEST(ColorPicker, SwatchShowsTheColourAndTheOpenPaletteItsColours) {
    TinyStage t;
    auto picker = t.add(std::make_shared<stage::ColorPicker>());
    picker->setPosition(300, 300);
    picker->setSelectedColor(0xE5484D);
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(322, 322), opaque(0xE5484D));

    picker->open();
    canvas.draw(renderer, t.stage);
    for (std::size_t i = 0; i < picker->palette().size(); ++i) {
        // The centre keeps the sample away from any edge of the swatch.
        stage::Point c = picker->swatchRect(i).centre();
        EXPECT_EQ(canvas.at(c.x, c.y), opaque(picker->palette()[i])) << i;
    }
}

}  // namespace
}  // namespace render::testing
