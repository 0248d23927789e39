/*
 * Drives a stage with pointer and key calls and checks the hits, events, focus and looks that
 * follow. The two fixtures, Pointer and Keys, give each test a new stage with an empty root clip,
 * to which the test adds its nodes before it sends input. In the pointer tests listeners write to
 * a shared log, so that one comparison covers which events came, in what order and for which
 * target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "stage/button.h"
#include "stage/stage.h"
#include "stage/text_field.h"

using namespace stage;

namespace {

std::shared_ptr<Shape> rectShape(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x2F6FDE);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// The box is drawn by an unnamed shape at the clip's own origin, and the tests expect a hit on it
// under the clip's name.
std::shared_ptr<Clip> clipWithBox(const std::string& name, double x, double y, double w = 100, double h = 100) {
    auto c = std::make_shared<Clip>();
    c->setName(name);
    c->setPosition(x, y);
    c->addChild(rectShape(0, 0, w, h));
    return c;
}

struct Pointer : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::vector<std::string> log;

    void SetUp() override { stage.setRoot(root); }
    std::string hitAt(double x, double y) {
        Node* n = stage.hitTest({x, y});
        // A miss becomes "-", so that it can be compared as text like a hit.
        return n ? n->path() : "-";
    }
    void listen(Node& n, EventType type, const std::string& what) {
        // The target is the node the event began at, which may lie below the listening node n. The
        // log therefore shows bubbling, as in "panel click on panel.button".
        n.on(type, [this, what](Event& e) { log.push_back(what + " on " + e.target->path()); }, what);
    }
    void click(double x, double y) {
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
    }
};

}  // namespace

TEST_F(Pointer, HitTestingFindsTheDeepestVisibleNodeThatTakesThePointer) {
    // Lies beneath all the others and covers 0 to 400 both ways, so it catches whatever they let
    // through.
    root->addChild(clipWithBox("under", 0, 0, 400, 400));
    auto hidden = clipWithBox("hidden", 0, 0);
    hidden->hide();
    root->addChild(hidden);
    auto ghost = clipWithBox("ghost", 100, 0);
    ghost->setAlpha(0);
    root->addChild(ghost);
    auto deaf = clipWithBox("deaf", 200, 0);
    deaf->setMouseEnabled(false);
    root->addChild(deaf);
    auto group = clipWithBox("group", 0, 200, 300, 100);
    auto inner = clipWithBox("inner", 0, 0, 50, 50);
    group->addChild(inner);
    group->setMouseChildren(false);
    root->addChild(group);
    // The box is 10 by 10 but the label 80 by 30: the point 350,215 is on the label alone, while
    // 305,205 is on both.
    auto holder = clipWithBox("holder", 300, 200, 10, 10);
    auto label = std::make_shared<TextField>();
    label->setName("label");
    label->setSize(80, 30);
    label->setMouseEnabled(false);
    holder->addChild(label);
    root->addChild(holder);

    struct Case {
        double x, y;
        const char* expected;
    } cases[] = {
        {50, 50, "under"},     // the hidden clip on top does not count
        {150, 50, "ghost"},    // opacity 0 still takes the pointer
        {250, 50, "under"},    // a deaf clip lets the pointer through to what lies beneath
        {25, 225, "group"},    // mouse children off: the clip takes its children's hits
        {200, 250, "group"},
        {305, 205, "holder"},
        {350, 215, "under"},   // a text that ignores the pointer is transparent to it
        {500, 500, "-"},       // nothing drawn there
        {399, 399, "under"},
    };
    for (auto& c : cases) EXPECT_EQ(hitAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Pointer, ArtIsHitWhereTheRendererSaysItIsDrawn) {
    auto piece = std::make_shared<Clip>();
    piece->setName("piece");
    auto art = std::make_shared<Shape>();
    art->setArt({"round.svg", 0, 0, 100, 100});
    piece->addChild(art);
    root->addChild(piece);
    // Stands in for the renderer with a circle of radius 50 about 50,50. At 3,3 the sum of squares
    // is 47² + 47² = 4418, not below 2500, so the point misses although it lies in the art's
    // rectangle.
    stage.setArtHitTest([](const ArtRef&, Point p) { return (p.x - 50) * (p.x - 50) + (p.y - 50) * (p.y - 50) < 2500; });
    EXPECT_EQ(hitAt(50, 50), "piece");
    EXPECT_EQ(hitAt(3, 3), "-") << "a transparent corner of the art";
}

TEST_F(Pointer, EventsBubbleToTheListeningAncestors) {
    auto panel = clipWithBox("panel", 0, 0, 300, 300);
    auto button = clipWithBox("button", 10, 10, 50, 50);
    panel->addChild(button);
    root->addChild(panel);
    listen(*panel, EventType::Click, "panel click");
    listen(*button, EventType::Press, "button press");
    // The point lies in both clips. The press is logged by the button itself, while the click
    // climbs to the panel and still names the button as its target.
    click(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"button press on panel.button", "panel click on panel.button"}));
}

TEST_F(Pointer, PressCapturesTheReleaseAndClickNeedsBothOnTheSameNode) {
    auto a = clipWithBox("a", 0, 0);
    auto b = clipWithBox("b", 200, 0);
    root->addChild(a);
    root->addChild(b);
    for (auto* n : {a.get(), b.get()}) {
        listen(*n, EventType::Release, "release");
        listen(*n, EventType::Click, "click");
    }
    // Pressed on a and let go over b: a gets the release, nobody gets a click and b hears nothing.
    stage.pointerDown(50, 50);
    stage.pointerMove(250, 50);
    stage.pointerUp(250, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"release on a"}));
    log.clear();
    // A full click on b shows that the capture by a ended with its release.
    click(250, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"release on b", "click on b"}));
}

TEST_F(Pointer, OverAndOutFollowThePointer) {
    auto panel = clipWithBox("panel", 0, 0, 300, 300);
    auto exit = clipWithBox("exit", 10, 10, 50, 50);
    panel->addChild(exit);
    root->addChild(panel);
    listen(*exit, EventType::Over, "over");
    listen(*exit, EventType::Out, "out");
    listen(*panel, EventType::Out, "panel out");
    // The second move stays inside the exit, so there is no second "over". The third leaves the
    // exit but not the panel, which must not report an "out" until the fourth move leaves it too.
    stage.pointerMove(20, 20);
    stage.pointerMove(30, 30);
    stage.pointerMove(200, 200);
    stage.pointerMove(600, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"over on panel.exit", "out on panel.exit", "panel out on panel"}));
}

TEST_F(Pointer, ButtonsShowTheirStateAndTheHandCursor) {
    auto b = std::make_shared<Button>();
    b->setName("bt");
    b->setHitBox(Rect{0, 0, 80, 44});
    root->addChild(b);
    EXPECT_EQ(stage.cursor(), Cursor::Arrow);
    stage.pointerMove(10, 10);
    EXPECT_EQ(b->state(), Button::State::Over);
    EXPECT_EQ(stage.cursor(), Cursor::Hand);
    stage.pointerDown(10, 10);
    EXPECT_EQ(b->state(), Button::State::Down);
    // The button is still held, but it stops looking pressed as soon as the pointer leaves it.
    stage.pointerMove(300, 300);
    EXPECT_EQ(b->state(), Button::State::Up);
    stage.pointerUp(300, 300);
    EXPECT_EQ(stage.cursor(), Cursor::Arrow);
}

TEST_F(Pointer, ListenersMayChangeTheTreeWhileAnEventIsDelivered) {
    auto panel = clipWithBox("panel", 0, 0, 300, 300);
    auto bt = clipWithBox("bt", 10, 10, 50, 50);
    panel->addChild(bt);
    root->addChild(panel);
    // Takes the panel off the stage while the press is still on its way up to it; the panel must
    // hear it all the same. By then the panel is the top of its own tree, so the target's path is
    // "bt" and no longer "panel.bt".
    bt->on(EventType::Press, [&](Event&) { root->removeChild(*panel); });
    listen(*panel, EventType::Press, "panel press");
    stage.pointerDown(20, 20);
    stage.pointerUp(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"panel press on bt"})) << "the chain was held for the whole delivery";
    EXPECT_EQ(root->child("panel"), nullptr);
}

TEST_F(Pointer, DragPutsTheCentreOnThePointerInTheParentsSpace) {
    auto area = clipWithBox("area", 100, 100, 400, 300);
    // With scale 2 the piece measures 80 by 40 on the stage and its centre starts at 140,120. The
    // drag must bring the centre to the pointer at 120,110 at once, without a move.
    area->setScale(2);
    auto piece = clipWithBox("piece", 0, 0, 40, 20);
    area->addChild(piece);
    root->addChild(area);
    auto target = clipWithBox("target", 700, 300, 50, 50);
    root->addChild(target);

    stage.pointerDown(120, 110);
    stage.startDrag(*piece);
    Rect b = piece->stageBounds();
    EXPECT_NEAR(b.centre().x, 120, 1e-9);
    EXPECT_NEAR(b.centre().y, 110, 1e-9);
    EXPECT_FALSE(piece->hitTestObject(*target));
    // In the area's space the pointer is at (720 - 100) / 2 = 310 and (320 - 100) / 2 = 110. On
    // the stage the piece now spans 680 to 760 by 300 to 340, which overlaps the target.
    stage.pointerMove(720, 320);
    b = piece->stageBounds();
    EXPECT_NEAR(b.centre().x, 720, 1e-9);
    EXPECT_NEAR(b.centre().y, 320, 1e-9);
    EXPECT_TRUE(piece->hitTestObject(*target));
    stage.stopDrag();
    // After the drag has stopped, a move leaves the piece where it was.
    stage.pointerMove(0, 0);
    EXPECT_NEAR(piece->stageBounds().centre().x, 720, 1e-9);
}

TEST_F(Pointer, BoundsLeaveOutHiddenChildren) {
    auto c = clipWithBox("c", 10, 20, 100, 50);
    auto far = rectShape(500, 500, 10, 10);
    c->addChild(far);
    // If it counted, the clip would be 510 wide and 510 high.
    far->hide();
    root->addChild(c);
    Rect b = c->boundsInParent();
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.height, 50);
}

TEST_F(Pointer, AMaskCutsOffHitsOutsideIt) {
    auto layer = std::make_shared<Clip>();
    layer->setName("layer");
    auto board = clipWithBox("board", 0, 0, 1024, 600);
    layer->addChild(board);
    auto mask = rectShape(100, 100, 200, 200);
    layer->addChild(mask);
    // The mask lies on top of the board, yet a hit inside it goes to the board: a mask takes no
    // hits itself. The point 50,50 is on the board but outside the mask, which begins at 100.
    board->setMask(mask);
    root->addChild(layer);
    EXPECT_EQ(hitAt(150, 150), "layer.board");
    EXPECT_EQ(hitAt(50, 50), "-");
}

namespace {

struct Keys : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    // Each field is 200 by 40, so fields placed 50 apart do not overlap. They join the root in the
    // order of the calls, whatever their tab index.
    std::shared_ptr<TextField> field(const std::string& name, double y, int tabIndex) {
        auto t = std::make_shared<TextField>();
        t->setName(name);
        t->setInput(true);
        t->setSize(200, 40);
        t->setPosition(10, y);
        t->setTabIndex(tabIndex);
        root->addChild(t);
        return t;
    }
    void SetUp() override { stage.setRoot(root); }
};

}  // namespace

TEST_F(Keys, TabFollowsTheTabOrderAndWraps) {
    // Added in the reverse of the expected order. The index -1 comes after the numbered fields,
    // and the hidden field would come first with its 0 if it were a stop.
    auto c = field("c", 0, -1);
    auto b = field("b", 50, 2);
    auto a = field("a", 100, 1);
    auto hidden = field("hidden", 150, 0);
    hidden->hide();
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        stage.keyDown(Key::Tab);
        order.push_back(stage.focus()->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(Keys, APressFocusesAnInputFieldAndTypingGoesThere) {
    auto user = field("user", 0, 1);
    auto pass = field("pass", 50, 2);
    pass->setMasked(true);
    int changes = 0;
    pass->on(EventType::Change, [&](Event&) { ++changes; });
    // The point falls in "pass", which covers 50 to 90 from the top.
    stage.pointerDown(20, 60);
    stage.pointerUp(20, 60);
    ASSERT_EQ(stage.focus(), pass.get());
    stage.textInput("seg");
    stage.textInput("ré");
    // Must remove the whole "é", which takes two bytes in UTF-8, and not just its last byte.
    stage.keyDown(Key::Backspace);
    EXPECT_EQ(pass->text(), "segr");
    // One bullet for each character, written as its UTF-8 bytes.
    EXPECT_EQ(pass->displayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // Two inputs and one Backspace: a text of several characters makes a single change.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(user->text(), "");
    stage.pointerDown(900, 500);  // elsewhere: the focus goes
    EXPECT_EQ(stage.focus(), nullptr);
    // Without a focus the typed text goes nowhere, not to the field that had it last.
    stage.textInput("x");
    EXPECT_EQ(pass->text(), "segr");
}

TEST_F(Keys, EnterReachesTheFocusedFieldWithCharacterCode13) {
    auto pass = field("pass", 0, 1);
    std::uint32_t code = 0;
    pass->on(EventType::KeyDown, [&](Event& e) { code = e.charCode; });
    stage.setFocus(pass.get());
    stage.keyDown(Key::Enter);
    EXPECT_EQ(code, 13u);
}

TEST_F(Keys, AppListenersSeeEveryKeyAndMayPreventTheDefault) {
    std::vector<Key> seen;
    stage.onKeyDown("checkKeypress", [&](Event& e) {
        seen.push_back(e.key);
        if (e.key == Key::Back) e.preventDefault();
    });
    // keyDown returns true when a listener has prevented the default, which this one does for Back
    // alone.
    EXPECT_TRUE(stage.keyDown(Key::Back));
    EXPECT_FALSE(stage.keyDown(Key::Menu));
    EXPECT_FALSE(stage.keyDown(Key::Character, 'a'));
    // Had the first listener stayed beside this one, Search would be seen twice.
    stage.onKeyDown("checkKeypress", [&](Event& e) { seen.push_back(e.key); });  // replaces
    stage.keyDown(Key::Search);
    EXPECT_EQ(seen, (std::vector<Key>{Key::Back, Key::Menu, Key::Character, Key::Search}));
}

TEST_F(Keys, RestrictAndMaxCharsLimitTyping) {
    auto answer = field("answer", 0, 1);
    answer->setRestrict("0-9;,");
    answer->setMaxChars(5);
    stage.setFocus(answer.get());
    // The refused "a" must not use up any of the five places: cutting to five characters first
    // would leave "72;7". The 5 and the 9 are allowed characters but come after the field is full.
    stage.textInput("7a2;7,5x9");
    EXPECT_EQ(answer->text(), "72;7,");
}

TEST_F(Keys, AButtonWithATabIndexIsAStopShowsItsFocusAndEnterOrSpaceClicksIt) {
    auto user = field("user", 0, 1);
    auto send = std::make_shared<Button>();
    send->setName("send");
    // Two files, so that the test can tell from the art's name whether the focus shows.
    send->setArt(ArtRef{"up.svg", 0, 0, 100, 40});
    send->setOverArt(ArtRef{"over.svg", 0, 0, 100, 40});
    send->setPosition(10, 100);
    send->setTabIndex(2);
    root->addChild(send);
    int clicks = 0;
    send->on(EventType::Click, [&](Event& e) {
        EXPECT_EQ(e.target, send.get());
        ++clicks;
    });
    stage.setFocus(user.get());
    stage.keyDown(Key::Tab);
    ASSERT_EQ(stage.input().focus(), send.get());
    EXPECT_EQ(send->currentArt().file, "over.svg") << "the focus shows";
    stage.keyDown(Key::Enter);
    stage.keyDown(Key::Character, ' ');
    stage.keyDown(Key::Character, 'x');
    // The text that goes with a space key must not click again, so the count stays at two: one for
    // Enter and one for Space.
    stage.textInput(" ");
    EXPECT_EQ(clicks, 2);
    // Tab wraps back to the field, and the button returns to its plain art when it loses the
    // focus.
    stage.keyDown(Key::Tab);
    EXPECT_EQ(stage.input().focus(), user.get());
    EXPECT_EQ(send->currentArt().file, "up.svg");
    send->setTabIndex(-1);
    stage.setFocus(user.get());
    stage.keyDown(Key::Tab);
    EXPECT_EQ(stage.input().focus(), send.get()) << "a button that takes a click is a stop without a tab index too";
    // With its click listener gone the button drops out of the tab order, and Tab from the one
    // remaining stop comes back to it.
    send->off(EventType::Click);
    stage.setFocus(user.get());
    stage.keyDown(Key::Tab);
    EXPECT_EQ(stage.input().focus(), user.get()) << "one that takes no click is no stop";
}
