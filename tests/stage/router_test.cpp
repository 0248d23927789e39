// The router asks nodes, not controls: a node of a kind of its own shows
// the pointer, acts on a press and takes the focus and the keys through the
// node's own answers, as the stage's controls do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/stage.h"
#include "stage/text_field.h"

using namespace stage;

namespace {

const char* nameOf(PointerState s) {
    switch (s) {
        case PointerState::Up: return "up";
        case PointerState::Over: return "over";
        case PointerState::Down: return "down";
    }
    // Reached only by a value outside the three states, and it keeps the function returning
    // something on every path.
    return "?";
}

// A clip that overrides the answers the router asks for and writes what it is told into a log. The
// log is held by reference, so probes and listeners write to one list and their order relative to
// each other can be checked. The public fields let a test change an answer in the middle of a run.
struct Probe : Clip {
    std::vector<std::string>& log;
    PointerState shown = PointerState::Up;
    bool focusable = false;
    int order = -1;
    Cursor wanted = Cursor::Arrow;

    explicit Probe(std::vector<std::string>& log) : log(log) {}
    void showPointerState(PointerState s) override {
        // Repeated reports of the same state are dropped, so the log holds changes of state and
        // does not depend on how often the router calls.
        if (s == shown) return;
        shown = s;
        log.push_back(nameOf(s));
    }
    void pressDefault() override { log.push_back("press default"); }
    Cursor pointerCursor() const override { return wanted; }
    bool takesFocus() const override { return focusable; }
    int tabIndex() const override { return order; }
    // Only Left is told apart; any other key that gets through is logged as "key other", so a
    // default that should have been prevented shows up.
    void keyDefault(Key key) override { log.push_back(key == Key::Left ? "key left" : "key other"); }
    void textInputDefault(const std::string& utf8) override { log.push_back("text " + utf8); }
};

struct Router : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::vector<std::string> log;

    void SetUp() override { stage.setRoot(root); }
    // Each probe covers 100 by 100 from x along the top edge. Probes at 0, 120 and 240 do not
    // overlap.
    std::shared_ptr<Probe> probe(const std::string& name, double x) {
        auto p = std::make_shared<Probe>(log);
        p->setName(name);
        p->setPosition(x, 0);
        p->setHitBox(Rect{0, 0, 100, 100});
        root->addChild(p);
        return p;
    }
};

}  // namespace

// A press shows "down" first, then runs the listener, then the node's default. While the button is
// held, leaving the node shows "up" and coming back shows "down" again. The release inside falls
// back to "over", and the last move away gives the final "up".
TEST_F(Router, ANodeShowsThePointerAndActsOnAPressAfterItsListeners) {
    auto p = probe("p", 0);
    p->on(EventType::Press, [&](Event&) { log.push_back("press listener"); });
    stage.pointerMove(10, 10);
    stage.pointerDown(10, 10);
    stage.pointerMove(300, 300);  // held, away
    stage.pointerMove(10, 10);    // held, back
    stage.pointerUp(10, 10);
    stage.pointerMove(300, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"over", "down", "press listener", "press default", "up", "down", "over",
                                             "up"}));
}

// The inner node covers only the top left 20 by 20 of the outer one, so (50, 50) meets the outer
// node alone and (10, 10) meets both. A wish for the Arrow counts as no wish, which is why the
// outer node's Hand holds there.
TEST_F(Router, TheDeepestNodeThatWantsACursorChoosesIt) {
    auto outer = probe("outer", 0);
    outer->wanted = Cursor::Hand;
    auto inner = std::make_shared<Probe>(log);
    inner->setHitBox(Rect{0, 0, 20, 20});
    outer->addChild(inner);
    stage.pointerMove(50, 50);
    EXPECT_EQ(stage.cursor(), Cursor::Hand);
    stage.pointerMove(10, 10);
    EXPECT_EQ(stage.cursor(), Cursor::Hand) << "the inner node leaves the choice to its ancestor";
    // The pointer does not move after this change, so the cursor must follow the node's present
    // answer and not one kept from the last move.
    inner->wanted = Cursor::Text;
    EXPECT_EQ(stage.cursor(), Cursor::Text);
}

TEST_F(Router, ANodeThatTakesTheFocusGetsTheKeysAndTheTextWhateverItsKind) {
    auto p = probe("p", 0);
    p->focusable = true;
    // The app's listener runs before the node's default and can stop it: Right is prevented here,
    // and Left goes through.
    stage.onKeyDown("app", [](Event& e) {
        if (e.key == Key::Right) e.preventDefault();
    });
    stage.pointerDown(10, 10);
    stage.pointerUp(10, 10);
    ASSERT_EQ(stage.input().focus(), p.get());
    EXPECT_EQ(stage.focus(), nullptr) << "the stage's focus() tells text fields only";
    // The press that gave the focus has already logged its states and its default, so the log is
    // emptied to leave keys and text alone.
    log.clear();
    stage.keyDown(Key::Left);
    stage.keyDown(Key::Right);  // prevented: no default
    stage.textInput("ab");
    EXPECT_EQ(log, (std::vector<std::string>{"key left", "text ab"}));
    // A press where no node lies takes the focus away.
    stage.pointerDown(500, 500);
    EXPECT_EQ(stage.input().focus(), nullptr);
}

// "notAStop" has the lowest index, 0, but does not take the focus, so the index alone makes no
// stop. "last" keeps the default of -1 and comes after the stops numbered 1 and 2. The fourth Tab
// wraps to "first".
TEST_F(Router, TabOrderMixesEveryKindThatTakesTheFocus) {
    auto first = probe("first", 0);
    first->focusable = true;
    first->order = 1;
    auto notAStop = probe("notAStop", 120);
    notAStop->order = 0;
    auto field = std::make_shared<TextField>();
    field->setName("field");
    field->setInput(true);
    field->setTabIndex(2);
    root->addChild(field);
    auto last = probe("last", 240);
    last->focusable = true;
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        stage.keyDown(Key::Tab);
        order.push_back(stage.input().focus()->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "field", "last", "first"}));
}

TEST_F(Router, TypedTextThatNoInputFieldTakesGoesToTheActiveTextListeners) {
    bool keypadShown = true;
    // Each listener comes with a question that is asked again as things change: flipping
    // keypadShown later silences the keypad without removing it. "asleep" answers no throughout
    // and must never reach the log.
    stage.input().onTextInput("keypad", [&] { return keypadShown; }, [&](const std::string& t) { log.push_back("keypad " + t); });
    stage.input().onTextInput("asleep", [] { return false; }, [&](const std::string& t) { log.push_back("asleep " + t); });
    EXPECT_TRUE(stage.input().wantsText());
    stage.textInput("1");
    auto p = probe("p", 0);
    p->focusable = true;
    stage.input().setFocus(p.get());
    stage.textInput("2");  // a node of its own kind sees it, and so does the keypad
    auto field = std::make_shared<TextField>();
    field->setInput(true);
    root->addChild(field);
    stage.input().setFocus(field.get());
    stage.textInput("3");  // an input field takes it alone
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(log, (std::vector<std::string>{"keypad 1", "text 2", "keypad 2"}));
    // With the focus cleared and the keypad hidden, nothing is left to take text. The log
    // therefore stays at the three entries it had before "4".
    stage.input().setFocus(nullptr);
    keypadShown = false;
    EXPECT_FALSE(stage.input().wantsText());
    stage.textInput("4");
    EXPECT_EQ(log.size(), 3u);
}
