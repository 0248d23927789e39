/*
 * Checks how a clip's timeline places children, runs frame scripts and plays through time. The
 * tests register class definitions and behaviours in the stage's library, then call setRoot, which
 * builds the clip and runs its first frame's script at once. From there a test either jumps with
 * the goto calls or lets advance turn seconds into ticks, 24 to the second. Behaviours must be
 * registered before setRoot, because that is when the first script is due. Many checks read a log
 * or a counter written by the scripts, since the order and number of entries matter as much as the
 * frame reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "stage/stage.h"

using namespace stage;
using fixture::child;
using fixture::classDef;
using fixture::clipChild;

namespace {

// A three-frame page: "a" on 1-2, "b" on 2-3, "c" on every frame, "d" (a
// clip of class "leaf") on 2.
struct Pages : ::testing::Test {
    Stage stage;
    std::vector<std::string> log;

    // Registers the classes but sets no root, so a test can still swap a behaviour before the page
    // is built. The label "fim" names frame 3, and with autoplay off the page changes frame only
    // when told to.
    void SetUp() override {
        auto page = classDef("page", 3, {child(Kind::Shape, "a", 1, 2), child(Kind::Shape, "b", 2, 3),
                                         child(Kind::Shape, "c"), clipChild("d", "leaf", 2, 2)});
        page.labels["fim"] = 3;
        page.autoplay = false;
        stage.library().addClass(page);
        stage.library().addClass(classDef("leaf", 2));
        stage.library().setBehaviour("leaf", [this](Clip& leaf) {
            // The script logs the parent's frame at the moment it runs, which shows whether the
            // page has already moved on when its new child starts.
            leaf.setFrameScript(1, [this, &leaf] {
                log.push_back("leaf 1, parent on " + std::to_string(leaf.parent()->currentFrame()));
            });
        });
        stage.library().setBehaviour("page", [this](Clip& page) {
            for (int f = 1; f <= 3; ++f)
                page.setFrameScript(f, [this, f, &page] {
                    // Looking up "d" from inside the page's script shows whether the frame's
                    // children are in place by then.
                    log.push_back("page " + std::to_string(f) + (page.child("d") ? " with d" : ""));
                });
        });
    }
    Clip& root() { return *stage.root(); }
};

}  // namespace

TEST_F(Pages, SpansKeepOrRenewChildren) {
    stage.setRoot("page");
    Node* a1 = root().child("a");
    Node* c1 = root().child("c");
    ASSERT_TRUE(a1 && c1);
    EXPECT_EQ(root().child("b"), nullptr);
    // The moved x marks this instance. A kept child still has 50, and one made afresh is back at
    // 0. The later check uses x and not the address, because a new node could be given the address
    // of the old one.
    a1->setX(50);

    root().gotoAndStop(2);
    EXPECT_EQ(root().child("a"), a1) << "a spans frames 1 and 2: same instance";
    EXPECT_EQ(root().child("a")->x(), 50) << "and it keeps its state";
    ASSERT_NE(root().child("b"), nullptr);
    EXPECT_EQ(root().child("c"), c1);

    root().gotoAndStop("fim");
    EXPECT_EQ(root().currentFrame(), 3);
    EXPECT_EQ(root().child("a"), nullptr);

    root().gotoAndStop(1);
    ASSERT_NE(root().child("a"), nullptr);
    EXPECT_EQ(root().child("a")->x(), 0) << "a child coming back is made afresh";
    EXPECT_EQ(root().child("c"), c1);
}

// "c" is on the page from frame 1, while "b" arrives with frame 2. "b" must still be slotted in
// below "c", by the order of the class definition and not by time of arrival.
TEST_F(Pages, ChildrenKeepTheirDepthOrder) {
    stage.setRoot("page");
    root().gotoAndStop(2);
    std::vector<std::string> names;
    for (auto& c : root().children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Pages, NewChildrenStartBeforeTheFrameSetUp) {
    stage.setRoot("page");
    root().gotoAndStop(2);
    // On the way to frame 2 the page's frame number changes first, then the new leaf runs its own
    // first script, and only then does the page's script run and find "d".
    EXPECT_EQ(log, (std::vector<std::string>{"page 1", "leaf 1, parent on 2", "page 2 with d"}));
}

TEST_F(Pages, GoingToTheFrameShownRunsNothing) {
    stage.setRoot("page");
    root().gotoAndStop(1);
    // Going to the frame already shown starts the playing but does not run the script again, so
    // the log keeps its one entry.
    root().gotoAndPlay(1);
    EXPECT_EQ(log, (std::vector<std::string>{"page 1"}));
    EXPECT_TRUE(root().isPlaying());
}

TEST_F(Pages, AFrameSetUpMayMoveOnAtOnce) {
    // Takes the place of the behaviour from SetUp, which works because the page has not been built
    // yet.
    stage.library().setBehaviour("page", [this](Clip& page) {
        page.setFrameScript(1, [this, &page] {
            log.push_back("page 1");
            // The jump is carried out inside the call: frame 3's script has run by the time it
            // returns, and the rest of frame 1's script goes on with the page already on 3. The
            // children match frame 3 too, with "b" there and "a" gone.
            page.gotoAndStop(3);
            log.push_back("back in 1, now on " + std::to_string(page.currentFrame()));
        });
        page.setFrameScript(3, [this] { log.push_back("page 3"); });
    });
    stage.setRoot("page");
    EXPECT_EQ(log, (std::vector<std::string>{"page 1", "page 3", "back in 1, now on 3"}));
    EXPECT_EQ(root().child("a"), nullptr);
    EXPECT_NE(root().child("b"), nullptr);
}

TEST_F(Pages, UnknownLabelsAndFramesOutOfRangeAreHarmless) {
    stage.setRoot("page");
    root().gotoAndStop("nowhere");
    EXPECT_EQ(root().currentFrame(), 1);
    // 99 is brought back to the last frame, 3. Stepping past either end stays put, unlike playing,
    // which wraps.
    root().gotoAndStop(99);
    EXPECT_EQ(root().currentFrame(), 3);
    root().nextFrame();
    EXPECT_EQ(root().currentFrame(), 3);
    root().gotoAndStop(1);
    root().prevFrame();
    EXPECT_EQ(root().currentFrame(), 1);
}

TEST(Timeline, PlaysAtTwentyFourFramesASecondAndWraps) {
    Stage stage;
    stage.library().addClass(classDef("loop", 4));
    // The first entry comes from setRoot, before any time passes. The wrap after four ticks makes
    // the second, and the 24 ticks of the last second add six more, for 8.
    int entriesOfFrameOne = 0;
    stage.library().setBehaviour("loop", [&](Clip& c) { c.setFrameScript(1, [&] { ++entriesOfFrameOne; }); });
    Clip& loop = stage.setRoot("loop");
    EXPECT_TRUE(loop.isPlaying());
    stage.advance(1.0 / 24);
    EXPECT_EQ(loop.currentFrame(), 2);
    stage.advance(2.0 / 24);
    EXPECT_EQ(loop.currentFrame(), 4);
    stage.advance(1.0 / 24);
    EXPECT_EQ(loop.currentFrame(), 1);
    EXPECT_EQ(entriesOfFrameOne, 2);
    stage.advance(1.0);  // 24 more ticks: six turns of four frames
    EXPECT_EQ(loop.currentFrame(), 1);
    EXPECT_EQ(entriesOfFrameOne, 8);
}

TEST(Timeline, AStopInTheFirstSetUpHoldsTheClip) {
    Stage stage;
    stage.library().addClass(classDef("held", 5));
    // The stop happens during setRoot, before the first tick, so a whole second of time moves
    // nothing and the stage reports that nothing is animating.
    stage.library().setBehaviour("held", [](Clip& c) { c.setFrameScript(1, [&c] { c.stop(); }); });
    Clip& held = stage.setRoot("held");
    stage.advance(1);
    EXPECT_EQ(held.currentFrame(), 1);
    EXPECT_FALSE(stage.animating());
}

// Frames 1, 2 and 1 again are entered, so the button is wired three times. The listener's name,
// "bt_F", is the same each time, and a later listener of that name replaces the earlier one, so
// one click counts once.
TEST(Timeline, WiringOnEveryEntryLeavesOneHandler) {
    Stage stage;
    auto sheet = classDef("sheet", 2, {fixture::box("bt", 0, 0, 100, 50)});
    sheet.children[0].kind = Kind::Button;
    sheet.children[0].hitBox = Rect{0, 0, 100, 50};
    sheet.autoplay = false;
    stage.library().addClass(sheet);
    int clicks = 0;
    stage.library().setBehaviour("sheet", [&](Clip& c) {
        for (int f : {1, 2})
            c.setFrameScript(f, [&] { c.get<Node>("bt").on(EventType::Click, [&](Event&) { ++clicks; }, "bt_F"); });
    });
    Clip& root = stage.setRoot("sheet");
    root.gotoAndStop(2);
    root.gotoAndStop(1);
    stage.pointerDown(10, 10);
    stage.pointerUp(10, 10);
    EXPECT_EQ(clicks, 1);
}

// Unlike child, which gives null for an unknown name, get throws. The FAIL after it catches the
// case where it returns normally.
TEST(Timeline, MissingChildIsReportedWithItsPlace) {
    Stage stage;
    stage.library().addClass(classDef("empty"));
    Clip& root = stage.setRoot("empty");
    try {
        root.get<Node>("btver");
        FAIL();
    } catch (const MissingChild& e) {
        EXPECT_NE(std::string(e.what()).find("btver"), std::string::npos);
    }
}

// The loading spinner: a turn runs from frame 2 to frame 41, which sends it
// back to 2 at once (39 ticks), and every arrival at frame 2 past the chosen
// number of turns restarts a 1.5 s fade. At 24 frames a second a turn
// outlasts the fade, so the fade ends once.
TEST(Timeline, SpinnerFadeEndsOnceAfterTheLastTurn) {
    // Frame 2 is reached at tick 1 and then every 39 ticks, so the fade starts at tick 1 + 39 *
    // turns. For two turns that is tick 79, about 3.29 s, and the fade ends near 4.79 s. A turn
    // lasts 39 / 24 = 1.625 s, just over the fade's 1.5 s.
    for (int turns : {2, 3}) {
        Stage stage;
        stage.library().addClass(classDef("spinner", 41));
        int counter = 0, fx = 0;
        double fxAt = -1;
        stage.library().setBehaviour("spinner", [&](Clip& s) {
            s.setFrameScript(2, [&] {
                if (++counter > turns)
                    stage.tween(s, 1.5).alpha(0).onComplete([&] {
                        // Without this stop the spinner would reach frame 2 again 0.125 s later
                        // and start another fade, and fx would pass 1.
                        s.stop();
                        ++fx;
                        // Read inside the callback, the clock gives the moment the fade ended and
                        // not the end of the 20 s advance.
                        fxAt = stage.seconds();
                    });
            });
            s.setFrameScript(41, [&s] { s.gotoAndPlay(2); });
        });
        stage.setRoot("spinner");
        stage.advance(20);
        EXPECT_EQ(fx, 1) << turns << " turns";
        EXPECT_NEAR(fxAt, (1 + 39.0 * turns) / 24 + 1.5, 1e-9);
    }
}

// The pending wait alone would let a main loop sleep for ten seconds. The playing clip needs its
// ticks, so no sleeping time is offered.
TEST(Timeline, APlayingClipKeepsTheLoopSteppingWhileAWaitRuns) {
    Stage stage;
    stage.library().addClass(classDef("loop", 4));
    stage.setRoot("loop");
    stage.wait(10, [] {});
    EXPECT_FALSE(stage.onlyWaitingFor());
    EXPECT_TRUE(stage.animating());
}
