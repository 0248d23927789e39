/*
 * Tests how long work lasts when it is tied to a clip: waits, tweens and key listeners are
 * started, the clip is taken out of the tree or destroyed, and the log shows what still ran. A
 * Visit is the handle that work is bound to; it ends when the clip or an ancestor leaves. Fixture
 * tests begin on frame 1 with the first leaf already made and its one-second wait pending. The
 * last two tests need no page: they cover the handle of a single wait and the lookup of a clip's
 * behaviour by type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "stage/pending_step.h"
#include "stage/stage.h"

using namespace stage;
using fixture::classDef;
using fixture::clipChild;

namespace {

// A two-frame page whose clip "leaf" (class leaf, with a child clip "bud")
// is on frame 1 only. The leaf's behaviour starts a wait bound to its visit
// and listens to a key of the whole stage through its visit.
struct Visits : ::testing::Test {
    Stage stage;
    std::vector<std::string> log;
    // Numbers the leaves in the order they are made, so a log entry tells which instance wrote it.
    int leavesMade = 0;

    void SetUp() override {
        auto page = classDef("page", 2, {clipChild("leaf", "leaf", 1, 1)});
        // Without autoplay the page stays on its frame while the tests advance the time, so a leaf
        // leaves only when a test says so.
        page.autoplay = false;
        stage.library().addClass(page);
        stage.library().addClass(classDef("leaf", 1, {clipChild("bud", "bud")}));
        stage.library().addClass(classDef("bud"));
        stage.library().setBehaviour("leaf", [this](Clip& leaf) {
            std::string which = "leaf " + std::to_string(++leavesMade);
            stage.wait(1, [this, which] { log.push_back(which + " waited"); }, leaf.visit());
            stage.onKeyDown("leafKey", leaf.visit().bind([this, which](Event&) { log.push_back(which + " key"); }));
        });
        stage.setRoot("page");
    }
    Clip& page() { return *stage.root(); }
    // Looks the leaf up afresh on each call; use it only while the page is on frame 1.
    Clip& leaf() { return page().get<Clip>("leaf"); }
};

}  // namespace

TEST_F(Visits, AWaitOfAClipThatLeavesByAFrameChangeIsDroppedAndTheNextInstanceHasItsOwn) {
    page().gotoAndStop(2);
    EXPECT_FALSE(stage.animating()) << "the dropped wait no longer counts";
    EXPECT_EQ(stage.tweenCount(), 0u);
    // Two seconds go past the one-second wait, so a wait that was merely uncounted would show up
    // in the log.
    stage.advance(2);
    EXPECT_TRUE(log.empty());

    page().gotoAndStop(1);  // a fresh leaf, with a visit and a wait of its own
    stage.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf 2 waited"}));
}

TEST_F(Visits, EndWhenTheClipOrAnAncestorLeavesOrIsDestroyed) {
    Visit budVisit = leaf().get<Clip>("bud").visit();
    Visit leafVisit = leaf().visit();
    ASSERT_TRUE(budVisit.lasts());
    page().gotoAndStop(2);
    EXPECT_FALSE(leafVisit.lasts());
    EXPECT_FALSE(budVisit.lasts()) << "a clip inside a leaving clip leaves the tree with it";

    // Destroyed without ever leaving a parent: a wait bound to it never runs.
    auto loose = std::make_shared<Clip>();
    stage.wait(0.5, [this] { log.push_back("loose waited"); }, loose->visit());
    loose.reset();
    // The page is still on frame 2, so no leaf's wait can blur this check.
    EXPECT_FALSE(stage.animating());
    stage.advance(1);
    EXPECT_TRUE(log.empty());

    // A clip held by a tween outlives its destroyed parent, but not its visit.
    auto parent = std::make_shared<Clip>();
    auto held = std::make_shared<Clip>();
    parent->addChild(held);
    stage.tween(*held, 1).x(5);
    Visit heldVisit = held->visit();
    held.reset();
    // The tween still holds the clip, so it is the parent's destruction that ends the visit.
    parent.reset();
    EXPECT_FALSE(heldVisit.lasts());
}

TEST_F(Visits, AWaitWhoseVisitEndsInAnEarlierCompletionOfTheSameMomentDoesNotRun) {
    stage.wait(0.5, [this] { page().gotoAndStop(2); });
    // Both waits are due at 0.5 and the first one removes the leaf, so the visit has to be checked
    // just before each wait runs, not once for all that are due.
    stage.wait(0.5, [this] { log.push_back("too late"); }, leaf().visit());
    stage.advance(0.5);
    EXPECT_TRUE(log.empty());
}

TEST_F(Visits, AStageKeyListenerBoundToAVisitStopsActingWhenItEnds) {
    stage.keyDown(Key::Character, 'a');
    page().gotoAndStop(2);
    stage.keyDown(Key::Character, 'a');
    EXPECT_EQ(log, (std::vector<std::string>{"leaf 1 key"}));
}

TEST_F(Visits, MovingAClipToTheTopKeepsItsVisit) {
    auto& bud = leaf().get<Clip>("bud");
    // Without this the reference would dangle after removeChild, and the last check reads through
    // it.
    auto held = bud.shared_from_this();  // the bud outlives its removal
    Visit visit = bud.visit();
    leaf().addChild(held);
    EXPECT_TRUE(visit.lasts());
    leaf().removeChild(bud);
    EXPECT_FALSE(visit.lasts());
    EXPECT_FALSE(bud.visit().lasts()) << "a visit once over does not begin again";
}

TEST_F(Visits, ATweenOfAClipWhoseVisitEndedStillCompletes) {
    auto& leaving = leaf();
    // The fade and the leaf's own wait are both due at one second, so the single log entry shows
    // which of them survived.
    stage.tween(leaving, 1).alpha(0).onComplete([this] { log.push_back("faded"); });
    page().gotoAndStop(2);
    EXPECT_TRUE(stage.animating());
    stage.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"faded"})) << "the leaf's own wait is dropped, its fade is not";
}

TEST(PendingSteps, DroppingOrReplacingCancelsMovingKeeps) {
    Stage stage;
    std::vector<std::string> log;
    auto note = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    {
        PendingStep dropped = stage.wait(1, note("dropped"));
        EXPECT_TRUE(dropped.pending());
    }
    EXPECT_FALSE(stage.animating()) << "a cancelled wait no longer counts";

    PendingStep step = stage.wait(1, note("replaced"));
    // Assigning to a handle cancels the wait it held, so only the new one is left to run.
    step = stage.wait(1, note("replacement"));
    PendingStep moved = std::move(step);
    EXPECT_FALSE(step.pending());
    EXPECT_TRUE(moved.pending());
    step = PendingStep();  // dropping the moved-from handle cancels nothing
    stage.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"replacement"}));
    EXPECT_FALSE(moved.pending()) << "a step that ran is no longer pending";
}

namespace {
struct Topics {
    virtual ~Topics() = default;
};
struct Lesson : Topics {};
struct Board {};
}  // namespace

TEST(Behaviours, AreFoundOnlyAsTheTypeTheyWereSetWith) {
    Clip clip;
    EXPECT_EQ(clip.behaviour<Lesson>(), nullptr) << "no behaviour yet";
    auto lesson = std::make_shared<Lesson>();
    clip.setBehaviour(lesson);
    EXPECT_EQ(clip.behaviour<Lesson>(), lesson.get());
    EXPECT_EQ(clip.behaviour<Board>(), nullptr);
    // Lesson derives from Topics, so a lookup by dynamic_cast would have found it here.
    EXPECT_EQ(clip.behaviour<Topics>(), nullptr) << "a base class is another type";
    // A clip holds one behaviour at a time: setting the Board displaces the Lesson.
    clip.setBehaviour(std::make_shared<Board>());
    EXPECT_EQ(clip.behaviour<Lesson>(), nullptr);
    EXPECT_NE(clip.behaviour<Board>(), nullptr);
}
