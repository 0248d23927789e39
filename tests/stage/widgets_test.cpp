/*
 * Drives the combo box and the colour picker the way a user does, with pointer and wheel input
 * sent to the stage, then reads back the selection, the open state and the number of Change
 * events. The Combo fixture puts a four-item box at (100, 100), 200 by 40, under a bare root. A
 * pick takes two taps, one on the box to open its list and one on a row. The list is registered as
 * the stage's popup while it is open, which is how it gets input ahead of the clips drawn over the
 * box.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/stage.h"

using namespace stage;

namespace {

struct Combo : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::shared_ptr<ComboBox> combo = std::make_shared<ComboBox>();
    int changes = 0;

    void SetUp() override {
        stage.setRoot(root);
        combo->setName("cmb1");
        combo->setPosition(100, 100);
        combo->setSize(200, 40);
        // Each item's data is its index as text, "0" to "3", since the length is read before the
        // item is added.
        for (auto label : {"?", "é divisor de", "é múltiplo de", "é divisível por"})
            combo->addItem({label, std::to_string(combo->length())});
        root->addChild(combo);
        combo->on(EventType::Change, [this](Event&) { ++changes; });
    }
    void tap(Rect r) {
        stage.pointerDown(r.centre().x, r.centre().y);
        stage.pointerUp(r.centre().x, r.centre().y);
    }
    // The box has to be closed on entry, as the first tap is meant to open it. A failed assertion
    // here leaves only this helper; the calling test goes on.
    void choose(int index) {
        tap(combo->stageBounds());
        ASSERT_TRUE(combo->isOpen());
        tap(combo->revealRow(index));
    }
};

}  // namespace

TEST_F(Combo, APickFiresChangeEveryTimeEvenForTheItemShown) {
    EXPECT_EQ(combo->selectedIndex(), 0);
    choose(2);
    EXPECT_EQ(combo->selectedIndex(), 2);
    EXPECT_EQ(combo->selectedLabel(), "é múltiplo de");
    EXPECT_FALSE(combo->isOpen());
    // Picks the row that is already selected, so the count reaches 2 only if Change does not
    // depend on the index changing.
    choose(2);
    EXPECT_EQ(changes, 2);
}

TEST_F(Combo, SettingTheIndexFromCodeFiresNothing) {
    combo->setSelectedIndex(3);
    combo->setSelectedIndex(0);
    EXPECT_EQ(changes, 0);
    // With four items the last index is 3, so 17 becomes 3.
    combo->setSelectedIndex(17);
    EXPECT_EQ(combo->selectedIndex(), 3) << "clamped to the items";
}

TEST_F(Combo, APressOutsideClosesWithoutAPick) {
    tap(combo->stageBounds());
    ASSERT_TRUE(combo->isOpen());
    EXPECT_EQ(stage.popup(), combo.get());
    // The box spans x 100 to 300 and y 100 to 140, so this point is well outside it.
    stage.pointerDown(900, 50);
    stage.pointerUp(900, 50);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(stage.popup(), nullptr);
    EXPECT_EQ(changes, 0);
}

TEST_F(Combo, TheOpenListLiesAboveEverything) {
    auto cover = std::make_shared<Clip>();
    cover->graphics().beginFill(0);
    cover->graphics().drawRect(0, 0, 1024, 600);
    root->addChild(cover);  // drawn above the box, but not above its open list
    // Opened from code because the cover now lies over the box, where a tap would land.
    combo->open();
    tap(combo->revealRow(1));
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(Combo, ADisabledBoxDoesNotOpen) {
    combo->setEnabled(false);
    tap(combo->stageBounds());
    EXPECT_FALSE(combo->isOpen());
}

TEST_F(Combo, ALongListScrollsByWheelAndByDragging) {
    combo->removeAll();
    EXPECT_EQ(combo->selectedIndex(), -1);
    for (int i = 0; i < 174; ++i) combo->addItem({"País " + std::to_string(i + 1), std::to_string(i)});
    combo->setRowCount(8);
    tap(combo->stageBounds());
    EXPECT_EQ(combo->firstVisibleRow(), 0);
    Rect list = combo->popupBounds();
    // The wheel call carries no position, so the pointer is first put over the list.
    stage.pointerMove(list.centre().x, list.centre().y);
    stage.wheel(10);
    EXPECT_EQ(combo->firstVisibleRow(), 10);
    stage.wheel(1000);
    // The scroll stops with the last row at the bottom: 174 items less the 8 shown gives 166.
    EXPECT_EQ(combo->firstVisibleRow(), 174 - 8);
    // A drag upwards by three rows scrolls and picks nothing.
    double rh = combo->rowHeight();
    // The press is five rows below the list's top and the release two rows below it. The release
    // is over a row, yet it must not count as a tap on it.
    stage.pointerDown(list.centre().x, list.y + 5 * rh);
    stage.pointerMove(list.centre().x, list.y + 2 * rh);
    stage.pointerUp(list.centre().x, list.y + 2 * rh);
    EXPECT_TRUE(combo->isOpen());
    EXPECT_EQ(changes, 0);
    tap(combo->revealRow(173));
    EXPECT_EQ(combo->selectedLabel(), "País 174");
    EXPECT_EQ(changes, 1);
}

TEST_F(Combo, AfterAWheelScrollTheHighlightIsOnTheItemUnderThePointer) {
    for (int i = 0; i < 20; ++i) combo->addItem({"Turma " + std::to_string(i), std::to_string(i)});
    combo->setRowCount(5);
    tap(combo->stageBounds());
    Rect list = combo->popupBounds();
    double rh = combo->rowHeight();
    stage.pointerMove(list.centre().x, list.y + 1.5 * rh);  // the second row shown
    ASSERT_EQ(combo->hoveredRow(), combo->firstVisibleRow() + 1);
    // The pointer stays still while the rows move under it. From first row 0, wheel(3) makes row 3
    // the first and row 4 the hovered one; wheel(-2) then gives rows 1 and 2.
    stage.wheel(3);
    EXPECT_EQ(combo->hoveredRow(), combo->firstVisibleRow() + 1) << "still the row under the pointer";
    stage.wheel(-2);
    EXPECT_EQ(combo->hoveredRow(), combo->firstVisibleRow() + 1);
}

TEST_F(Combo, ARowHeightOfItsOwnSetsTheOpenListsRows) {
    combo->setSize(200, 44);
    combo->setRowCount(4);
    combo->setListRowHeight(48);
    tap(combo->stageBounds());
    Rect list = combo->popupBounds();
    // The list starts at the box's bottom edge, 100 + 44. Its rows are 48 high, so row 3 starts at
    // 144 + 144 = 288.
    EXPECT_EQ(list.y, 144);
    EXPECT_EQ(list.height, 4 * 48);
    EXPECT_EQ(combo->revealRow(3).y, 144 + 3 * 48);
    combo->setListRowHeight(0);
    EXPECT_EQ(combo->rowHeight(), 44) << "back to the box's own height";
}

TEST_F(Combo, RemovingItemsKeepsTheSelectionSensible) {
    combo->setSelectedIndex(2);
    // The selection follows its item, which moves from index 2 to index 1.
    combo->removeItemAt(0);
    EXPECT_EQ(combo->selectedLabel(), "é múltiplo de");
    // This removes the selected item itself. The index stays at 1 and now means the item that came
    // after it.
    combo->removeItemAt(1);
    EXPECT_EQ(combo->selectedIndex(), 1);
    combo->removeAll();
    EXPECT_EQ(combo->selectedItem(), nullptr);
}

TEST_F(Combo, LeavingTheTreeClosesTheList) {
    combo->open();
    // The fixture still owns the box, so its state can be read after the removal.
    root->removeChild(*combo);
    EXPECT_EQ(stage.popup(), nullptr);
    EXPECT_FALSE(combo->isOpen());
}

TEST(ColorPickerTest, APickSelectsTheColourAndFiresChange) {
    Stage stage;
    auto root = std::make_shared<Clip>();
    stage.setRoot(root);
    auto picker = std::make_shared<ColorPicker>();
    picker->setPosition(900, 540);  // near the bottom: the palette opens upwards
    picker->setPalette({0x000000, 0xE5484D, 0x2F6FDE});
    root->addChild(picker);
    int changes = 0;
    picker->on(EventType::Change, [&](Event&) { ++changes; });
    Rect box = picker->stageBounds();
    stage.pointerDown(box.centre().x, box.centre().y);
    stage.pointerUp(box.centre().x, box.centre().y);
    ASSERT_TRUE(picker->isOpen());
    Rect grid = picker->popupBounds();
    EXPECT_LE(grid.bottom(), Stage::height);
    EXPECT_LE(grid.right(), Stage::width);
    // Index 1 is the second palette entry, 0xE5484D. The rectangle is read while the palette is
    // open, as its place depends on which way it opened.
    Rect red = picker->swatchRect(1);
    stage.pointerDown(red.centre().x, red.centre().y);
    stage.pointerUp(red.centre().x, red.centre().y);
    EXPECT_EQ(picker->selectedColor(), 0xE5484Du);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(changes, 1);
}
