// Where the focus goes when the screen changes under it: a panel that
// opens takes it and gives it back, a control that goes leaves Tab where
// it stood, the arrows move by direction within an activity, and a
// keypad's keys are reached by the arrows alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/button.h"
#include "stage/stage.h"
#include "stage/tab_order.h"

using namespace stage;

TEST(NearestToward, TheNearestThatWayWithTheDistanceAcrossCountedTwice) {
    const Rect from{100, 100, 40, 40};  // centre (120, 120)
    const std::vector<Rect> to{
        {200, 100, 40, 40},  // 0: right, level
        {160, 300, 40, 40},  // 1: below, a little right
        {0, 100, 40, 40},    // 2: left, level
        {110, 0, 40, 40},    // 3: above
        {150, 160, 40, 40},  // 4: right and below, near
    };
    struct Case {
        const char* what;
        Direction direction;
        std::optional<std::size_t> found;
    } cases[] = {
        {"right: the near one below loses to the level one (30+2*60 > 100)", Direction::Right, 0},
        {"down: the nearer one, though off to the side", Direction::Down, 4},
        {"left", Direction::Left, 2},
        {"up", Direction::Up, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(nearestToward(from, c.direction, to), c.found) << c.what;
    EXPECT_EQ(nearestToward(from, Direction::Left, {{200, 100, 40, 40}}), std::nullopt) << "nothing that way";
    EXPECT_EQ(nearestToward(from, Direction::Right, {{100, 300, 40, 40}}), std::nullopt)
        << "straight below is not to the right";
}

namespace {

struct FocusFollow : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();

    void SetUp() override { stage.setRoot(root); }
    std::shared_ptr<Button> button(Clip& parent, const std::string& name, double x, double y) {
        auto b = std::make_shared<Button>();
        b->setName(name);
        b->setPosition(x, y);
        b->setHitBox(Rect{0, 0, 60, 40});
        b->on(EventType::Click, [](Event&) {}, "count");
        parent.addChild(b);
        return b;
    }
    std::shared_ptr<Clip> clip(Clip& parent, const std::string& name) {
        auto c = std::make_shared<Clip>();
        c->setName(name);
        parent.addChild(c);
        return c;
    }
    std::string focus() { return stage.input().focus() ? stage.input().focus()->name() : "-"; }
    std::string after(Key key, bool shift = false) {
        stage.keyDown(key, 0, shift);
        return focus();
    }
};

}  // namespace

TEST_F(FocusFollow, APanelTakesTheFocusAndGivesItBackWhenItCloses) {
    auto opener = button(*root, "opener", 10, 10);
    button(*root, "other", 100, 10);
    auto panel = clip(*root, "panel");
    button(*panel, "first", 100, 300);
    button(*panel, "second", 200, 300);
    panel->setFocusScope([&] { panel->hide(); });
    panel->hide();
    stage.input().setFocus(opener.get());

    panel->show();
    stage.advance(0);
    EXPECT_EQ(focus(), "first") << "opened: its first control has the focus";
    EXPECT_EQ(after(Key::Tab), "second");
    EXPECT_EQ(after(Key::Escape), "opener") << "closed by Escape: back on what opened it";

    panel->show();
    stage.advance(0);
    EXPECT_EQ(focus(), "first");
    panel->hide();  // closed by its own button
    stage.advance(0);
    EXPECT_EQ(focus(), "opener");
}

TEST_F(FocusFollow, APanelOverAPanelGivesBackToThePanelBeneath) {
    auto outer = clip(*root, "outer");
    button(*outer, "outerButton", 100, 100);
    outer->setFocusScope([&] { outer->hide(); });
    stage.advance(0);
    ASSERT_EQ(focus(), "outerButton");
    auto inner = clip(*root, "inner");
    button(*inner, "innerButton", 300, 300);
    inner->setFocusScope([&] { inner->hide(); });
    stage.advance(0);
    EXPECT_EQ(focus(), "innerButton");
    EXPECT_EQ(after(Key::Escape), "outerButton") << "the top panel closes first";
    EXPECT_TRUE(outer->visible());
    after(Key::Escape);
    EXPECT_FALSE(outer->visible());
}

TEST_F(FocusFollow, APanelThatDoesNotTakeTheFocusLeavesItWhereItIs) {
    auto behind = button(*root, "behind", 10, 10);
    stage.input().setFocus(behind.get());
    auto menu = clip(*root, "menu");
    button(*menu, "leave", 300, 300);
    menu->setFocusScope([&] { menu->hide(); });
    menu->setScopeTakesFocus(false);
    stage.advance(0);
    EXPECT_EQ(focus(), "behind");
    EXPECT_EQ(after(Key::Tab), "leave") << "Tab still goes round the panel";
}

TEST_F(FocusFollow, TabGoesOnFromWhereAControlThatWentStood) {
    for (auto [name, x] : {std::pair{"a", 10.0}, {"b", 100.0}, {"c", 200.0}, {"d", 300.0}}) button(*root, name, x, 10);
    auto& c = *root->find<Node>("c");
    stage.input().setFocus(&c);
    c.setVisible(false);  // a check button switched off after its check
    EXPECT_EQ(after(Key::Tab), "d") << "the next after it, not the top";
    stage.input().setFocus(&c);
    EXPECT_EQ(after(Key::Tab, true), "b") << "and the one before it, backwards";
}

TEST_F(FocusFollow, ArrowsMoveByDirectionAndStayInTheActivity) {
    button(*root, "home", 10, 10);  // the shell's, outside the activity
    auto activity = clip(*root, "activity");
    activity->setArrowRegion();
    // Two rows: a box and a check button on the first, a pen-like button far below.
    auto box = button(*activity, "box", 100, 100);
    button(*activity, "check", 300, 100);
    button(*activity, "below", 120, 300);
    auto keypad = clip(*root, "keypad");  // lies outside the activity, as level 1's does
    auto seven = button(*keypad, "seven", 100, 450);
    button(*keypad, "eight", 180, 450);
    for (auto* key : {keypad->find<Node>("seven"), keypad->find<Node>("eight")}) key->setTabStop(TabStop::Arrows);

    stage.input().setFocus(box.get());
    EXPECT_EQ(after(Key::Right), "check");
    EXPECT_EQ(after(Key::Left), "box");
    EXPECT_EQ(after(Key::Down), "below");
    EXPECT_EQ(after(Key::Down), "seven") << "into the keypad by an arrow";
    EXPECT_EQ(after(Key::Left), "seven") << "nothing of the activity that way: it stays";
    EXPECT_EQ(after(Key::Right), "eight");
    EXPECT_EQ(after(Key::Left), "seven");
    EXPECT_EQ(after(Key::Up), "below") << "out of the keypad, back into the activity";
    EXPECT_EQ(after(Key::Up), "box");
    EXPECT_EQ(after(Key::Up), "box") << "never out to the shell's controls";
    EXPECT_EQ(after(Key::Left), "box");

    // Tab never stops on the keypad's keys, and from one goes on after the
    // control the arrows left for it.
    stage.input().setFocus(seven.get());
    std::vector<std::string> tabs;
    for (int i = 0; i < 5; ++i) tabs.push_back(after(Key::Tab));
    EXPECT_EQ(tabs, (std::vector<std::string>{"check", "below", "home", "box", "check"}));
}
