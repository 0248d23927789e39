// The keyboard alone: where Tab stops, what a panel keeps, the focus ring,
// and the keys of an open list or palette.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/stage.h"
#include "stage/tab_order.h"

using namespace stage;

TEST(ReadingOrder, RowsFromTopToBottomAndLeftToRightWithinARow) {
    struct Case {
        const char* what;
        std::vector<Rect> boxes;
        // Holds indexes into boxes, in visiting order. In the uneven row the tops 12, 10 and 8
        // still count as one row, so x decides: 10, 150, 300 gives 1, 2, 0.
        std::vector<std::size_t> order;
    } cases[] = {
        {"a row a little uneven", {{300, 12, 80, 40}, {10, 10, 80, 40}, {150, 8, 80, 40}}, {1, 2, 0}},
        {"two rows", {{200, 100, 80, 40}, {10, 100, 80, 40}, {300, 10, 80, 40}}, {2, 1, 0}},
        {"a tall control spans a row of small ones", {{10, 10, 40, 200}, {100, 150, 40, 20}, {100, 20, 40, 20}},
         {0, 2, 1}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readingOrder(c.boxes), c.order) << c.what;
}

namespace {

// A bare stage with one root clip, to which each test adds the controls it needs. Clicks on any of
// the buttons go into one shared counter.
struct Keyboard : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    int clicks = 0;

    void SetUp() override { stage.setRoot(root); }
    // The hit box and the Click listener together make the clip a control that Tab can stop on; a
    // clip with only a hit box is passed over, as the deaf one below shows.
    std::shared_ptr<Button> button(Clip& parent, const std::string& name, double x, double y) {
        auto b = std::make_shared<Button>();
        b->setName(name);
        b->setPosition(x, y);
        b->setHitBox(Rect{0, 0, 60, 40});
        b->on(EventType::Click, [this](Event&) { ++clicks; }, "count");
        parent.addChild(b);
        return b;
    }
    // Presses Tab n times from wherever the focus stands and lists the name focused after each
    // press, with "-" when nothing has the focus. Calls carry on from one another, since the focus
    // is not reset between them.
    std::vector<std::string> tabs(int n, bool backwards = false) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            stage.keyDown(Key::Tab, 0, backwards);
            out.push_back(stage.input().focus() ? stage.input().focus()->name() : "-");
        }
        return out;
    }
};

}  // namespace

// Between a and b stand controls that each fail for a single reason, so a wrong stop in the list
// names the rule that broke.
TEST_F(Keyboard, TabStopsOnlyOnWhatAPupilCouldClickNow) {
    auto a = button(*root, "a", 10, 10);
    auto hidden = button(*root, "hidden", 100, 10);
    hidden->hide();
    auto off = button(*root, "off", 200, 10);
    off->setMouseEnabled(false);
    auto faded = button(*root, "faded", 300, 10);
    faded->setAlpha(0);
    auto covered = button(*root, "covered", 400, 10);
    auto cover = std::make_shared<Clip>();  // a picture over it that takes the pointer
    cover->setName("cover");
    // Spans x 390 to 490 and y 0 to 60, the whole of the button at 400 to 460 by 10 to 50. It is
    // added later and so lies on top.
    cover->setHitBox(Rect{390, 0, 100, 60});
    root->addChild(cover);
    auto deaf = std::make_shared<Clip>();  // takes the pointer but no click: no control
    deaf->setName("deaf");
    deaf->setPosition(500, 10);
    deaf->setHitBox(Rect{0, 0, 60, 40});
    root->addChild(deaf);
    auto b = button(*root, "b", 600, 10);
    auto board = button(*root, "board", 700, 10);
    // This button is visible, uncovered and clickable; its tab stop setting alone keeps it out of
    // the round.
    board->setTabStop(TabStop::Never);
    EXPECT_EQ(tabs(3), (std::vector<std::string>{"a", "b", "a"}));
    // The forward round ended on a, so going backwards first wraps to b and then returns to a.
    EXPECT_EQ(tabs(2, true), (std::vector<std::string>{"b", "a"}));
    stage.keyDown(Key::Right);
    EXPECT_EQ(stage.input().focus(), b.get()) << "the arrows walk the controls too";
    // Space and Enter each click the focused button, which makes the two clicks counted below.
    stage.keyDown(Key::Character, ' ');
    stage.keyDown(Key::Enter);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Keyboard, APanelKeepsTheKeyboardAndEscapeClosesIt) {
    auto under = button(*root, "under", 10, 10);
    auto panel = std::make_shared<Clip>();
    panel->setName("panel");
    root->addChild(panel);
    auto ok = button(*panel, "ok", 100, 300);
    auto close = button(*panel, "close", 200, 300);
    int closings = 0;
    // Escape does no more than call this function; the panel leaves the screen because the
    // function hides it. A scope whose function did not hide its panel would go on holding the
    // keyboard.
    panel->setFocusScope([&] {
        ++closings;
        panel->hide();
    });
    // The first Tab lands on close, not ok, because ok already had the focus when the key arrived.
    // The third press wraps inside the panel and never reaches under.
    EXPECT_EQ(tabs(3), (std::vector<std::string>{"close", "ok", "close"})) << "the panel took the focus on its first control";
    EXPECT_TRUE(stage.keyDown(Key::Escape));
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(tabs(1), (std::vector<std::string>{"under"})) << "closed: the screen beneath has the keys again";
    std::vector<Key> heard;
    // Registered only after the panel has closed, so the single Escape heard is the second one.
    // The closings count staying at 1 shows that a hidden panel no longer takes the key.
    stage.onKeyDown("shell", [&](Event& e) { heard.push_back(e.key); });
    stage.keyDown(Key::Escape);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(heard, (std::vector<Key>{Key::Escape})) << "with no panel, Escape goes on to the app's listeners";
}

TEST_F(Keyboard, TheRingShowsAfterAKeyAndAPointerPressHidesIt) {
    auto a = button(*root, "a", 10, 10);
    stage.input().setFocus(a.get());
    EXPECT_EQ(stage.input().focusShown(), nullptr) << "a focus set by a press or by code shows no ring";
    auto before = stage.version();
    // With a single control Tab goes round to the same button, so the focus does not move and the
    // rise in the stage's version comes from the ring.
    stage.keyDown(Key::Tab);
    EXPECT_EQ(stage.input().focusShown(), a.get());
    EXPECT_GT(stage.version(), before) << "the ring is drawn";
    // The point lies away from the button: a press on empty stage is enough to hide the ring.
    stage.pointerDown(900, 500);
    stage.pointerUp(900, 500);
    EXPECT_EQ(stage.input().focusShown(), nullptr);
}

namespace {

// Nine items in a list four rows high, so the highlight cannot reach the end without scrolling.
// Every Change is recorded with the index selected at that moment.
struct ListKeys : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::shared_ptr<ComboBox> combo = std::make_shared<ComboBox>();
    std::vector<int> picks;

    void SetUp() override {
        stage.setRoot(root);
        combo->setPosition(100, 100);
        combo->setRowCount(4);
        for (auto label : {"Escolhe...", "Açores", "Braga", "Évora", "Faro", "Elvas", "Lisboa", "Porto", "Setúbal"})
            combo->addItem({label, label});
        root->addChild(combo);
        combo->on(EventType::Change, [this](Event&) { picks.push_back(combo->selectedIndex()); });
        stage.input().setFocus(combo.get());
    }
};

}  // namespace

TEST_F(ListKeys, TheKeysMoveTheHighlightScrollingTheListAndEnterPicks) {
    // The steps run in sequence, each from the highlight the one before left. A page moves three
    // items, one less than the four rows shown: 2, 5, 8, then it stops at the last item. Letters
    // search onward from the highlight and wrap, so "a" from 3 passes the end and finds 1.
    struct Step {
        Key key;
        std::uint32_t charCode;
        int highlighted;
    } steps[] = {
        {Key::Down, 0, 1},        {Key::Down, 0, 2},     {Key::PageDown, 0, 5}, {Key::PageDown, 0, 8},
        {Key::PageDown, 0, 8},    {Key::Home, 0, 0},     {Key::Up, 0, 0},       {Key::End, 0, 8},
        {Key::PageUp, 0, 5},                                 // "Elvas"
        {Key::Character, 'e', 0},  // the next "e" after it, round the end: "Escolhe..."
        {Key::Character, 'E', 3},  // then "Évora", whatever the case and the accent
        {Key::Character, 'a', 1},  // "Açores"
        {Key::Character, 'z', 1},  // no item: the highlight stays
    };
    stage.keyDown(Key::Character, ' ');
    ASSERT_TRUE(combo->isOpen());
    for (const auto& s : steps) {
        // The open list takes the key even when the highlight cannot move, as with PageDown on the
        // last item or a letter no item starts with.
        EXPECT_TRUE(stage.keyDown(s.key, s.charCode));
        EXPECT_EQ(combo->hoveredRow(), s.highlighted) << int(s.key) << " " << char(s.charCode);
        // The highlight must lie within the four rows from firstVisibleRow: with item 8
        // highlighted, the first row shown can be no earlier than 5.
        EXPECT_GE(s.highlighted, combo->firstVisibleRow()) << "scrolled into view";
        EXPECT_LT(s.highlighted, combo->firstVisibleRow() + combo->visibleRows()) << "scrolled into view";
    }
    EXPECT_TRUE(picks.empty()) << "moving picks nothing";
    stage.keyDown(Key::Enter);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(picks, (std::vector<int>{1}));
    // Opening again puts the highlight on the item already selected, and Alt+Down does not move
    // it, so Enter picks index 1 a second time.
    stage.keyDown(Key::Down, 0, false, true);  // Alt+Down
    ASSERT_TRUE(combo->isOpen());
    stage.keyDown(Key::Enter);
    EXPECT_EQ(picks, (std::vector<int>{1, 1})) << "a pick of the item shown fires too, as a pupil's does";
    // The box still has the focus here, so it is the disabled state that refuses the same key that
    // opened it before.
    combo->setEnabled(false);
    stage.keyDown(Key::Down, 0, false, true);
    EXPECT_FALSE(combo->isOpen()) << "a switched-off box does not open";
}

TEST(PaletteKeys, TheArrowsMoveOverTheSwatchesAndEnterPicks) {
    Stage stage;
    auto root = std::make_shared<Clip>();
    stage.setRoot(root);
    auto picker = std::make_shared<ColorPicker>();
    // Eight swatches at six to a row leave only indexes 6 and 7 on the second row. The colours all
    // differ, so a picked colour tells which swatch it came from.
    picker->setPalette({0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777});
    root->addChild(picker);
    std::vector<std::uint32_t> picked;
    picker->on(EventType::Change, [&](Event&) { picked.push_back(picker->selectedColor()); });
    stage.input().setFocus(picker.get());
    stage.keyDown(Key::Enter);
    ASSERT_TRUE(picker->isOpen());
    for (Key k : {Key::Right, Key::Right, Key::Down, Key::Left, Key::Down}) stage.keyDown(k);
    EXPECT_EQ(picker->hoveredSwatch(), 7) << "two right, a row down (six columns), one left; no row below";
    stage.keyDown(Key::End);
    // Escape closes the palette with the last swatch highlighted, and the empty list afterwards
    // shows that moving and leaving pick nothing.
    stage.keyDown(Key::Escape);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(picked.empty());
    stage.keyDown(Key::Character, ' ');
    // Home sets a known start, whatever was highlighted on reopening; one step right is then index
    // 1, the colour 0x111111.
    stage.keyDown(Key::Home);
    stage.keyDown(Key::Right);
    stage.keyDown(Key::Enter);
    EXPECT_EQ(picked, (std::vector<std::uint32_t>{0x111111}));
}
