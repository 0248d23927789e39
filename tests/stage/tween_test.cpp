/*
 * Checks easing curves, tweens and waits against a clock that moves only when a test calls
 * advance. A tween or wait is created on the stage, advance carries it forward, and its callback
 * runs during that call, at its own due time. Tweens on the same node compete for properties: the
 * one that starts later takes over those it names, and the earlier one goes on with what is left.
 * Callbacks write to a shared log, so the tests can check which ones ran, how often and in what
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/stage.h"

using namespace stage;

TEST(Ease, PennerFormsAtSampledPoints) {
    struct Case {
        Ease ease;
        double t, value;
    } cases[] = {
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::QuadOut, 0.25, 0.4375},
        {Ease::BounceOut, 0.25, 0.47265625},
        {Ease::BounceOut, 0.5, 0.765625},
        {Ease::BounceOut, 0.75, 0.97265625},
        {Ease::BounceOut, 0.9, 0.988125},
        {Ease::ElasticInOut, 0.25, 0.011969444423734025},
        {Ease::ElasticInOut, 0.4, -0.11746157759823851},
        {Ease::ElasticInOut, 0.5, 0.5},
        {Ease::ElasticInOut, 0.6, 1.1174615775982386},
        {Ease::ElasticInOut, 0.75, 0.988030555576266},
    };
    // Inner points are compared with a small tolerance. ElasticInOut leaves the range 0 to 1 on
    // purpose: about -0.117 at 0.4 and 1.117 at 0.6, mirrored around the middle.
    for (auto& c : cases) EXPECT_NEAR(ease(c.ease, c.t), c.value, 1e-9) << int(c.ease) << " at " << c.t;
    for (Ease e : {Ease::QuadOut, Ease::Linear, Ease::ElasticInOut, Ease::BounceOut}) {
        // The ends are compared exactly, because a tween that finishes must land on its target
        // with no rounding left over.
        EXPECT_EQ(ease(e, 0), 0);
        EXPECT_EQ(ease(e, 1), 1);
    }
}

namespace {
struct Tweens : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::shared_ptr<Shape> ball = std::make_shared<Shape>();
    std::vector<std::string> log;

    void SetUp() override {
        stage.setRoot(root);
        root->addChild(ball);
    }
    // The text is copied into the callback, which may run long after the argument is gone.
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};
}  // namespace

// With no ease named, QuadOut applies: halfway in time is 0.75 of the way, so x is 75 and y is
// -37.5. At the end the values equal the targets exactly and the tween is no longer counted.
TEST_F(Tweens, DefaultEaseAndExactTargets) {
    stage.tween(*ball, 1).x(100).y(-50).onComplete(note("done"));
    stage.advance(0.5);
    EXPECT_NEAR(ball->x(), 75, 1e-9);
    EXPECT_NEAR(ball->y(), -37.5, 1e-9);
    stage.advance(0.5);
    EXPECT_EQ(ball->x(), 100);
    EXPECT_EQ(ball->y(), -50);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(stage.tweenCount(), 0u);
}

TEST_F(Tweens, ElasticLandsExactlyOnTarget) {
    ball->setScale(0.1);
    stage.tween(*ball, 1).scale(1).alpha(1).y(325).ease(Ease::ElasticInOut);
    stage.advance(0.6);
    EXPECT_GT(ball->scaleX(), 1) << "elastic overshoots on the way";
    // This step runs to 1.3 s, past the end at 1 s. The overshoot must not stay behind, so the
    // targets are compared exactly.
    stage.advance(0.7);
    EXPECT_EQ(ball->scaleX(), 1);
    EXPECT_EQ(ball->scaleY(), 1);
    EXPECT_EQ(ball->y(), 325);
}

TEST_F(Tweens, DelayWaitsThenStartsFromTheValuesThen) {
    stage.tween(*ball, 1).x(100).delay(1).ease(Ease::Linear);
    stage.advance(0.5);
    ball->setX(20);  // moved before the delay ends: the tween starts from here
    // The clock is now at 1.5 s, half a second into the tween. Halfway from 20 to 100 is 60; a
    // start value taken at creation would have given 50.
    stage.advance(1.0);
    EXPECT_NEAR(ball->x(), 60, 1e-9);
}

TEST_F(Tweens, ANewTweenTakesItsPropertiesOver) {
    stage.tween(*ball, 1).x(100).onComplete(note("first"));
    stage.advance(0.5);
    // Both tweens animate x only, so the first is left with nothing and goes without running its
    // callback.
    stage.tween(*ball, 1).x(0).onComplete(note("second"));
    stage.advance(2);
    EXPECT_EQ(ball->x(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second"})) << "the first lost all it animated: dropped";
}

TEST_F(Tweens, ATweenThatKeepsSomePropertiesCompletes) {
    stage.tween(*ball, 1).x(100).y(100).onComplete(note("xy"));
    stage.advance(0.5);
    // The new tween takes x but leaves y to the first. It ends at 0.75 s and the first at 1 s,
    // hence "x" before "xy".
    stage.tween(*ball, 0.25).x(0).onComplete(note("x"));
    stage.advance(2);
    EXPECT_EQ(ball->x(), 0);
    EXPECT_EQ(ball->y(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "xy"}));
}

TEST_F(Tweens, ADelayedTweenTakesOverOnlyWhenItStarts) {
    stage.tween(*ball, 2).alpha(0).onComplete(note("fade"));
    // Created while the fade runs but due to start at 5 s. Had it claimed alpha on creation, the
    // fade would have lost its only property and "fade" would never be logged.
    stage.tween(*ball, 1).alpha(1).delay(5).onComplete(note("back"));
    stage.advance(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"fade"}));
    stage.advance(4);
    EXPECT_EQ(log, (std::vector<std::string>{"fade", "back"}));
    EXPECT_EQ(ball->alpha(), 1);
}

TEST_F(Tweens, AFadeRestartedBeforeItsEndCompletesOnce) {
    // Fades start at 0, 1 and 2 s and last 1.5 s each, so the first two are replaced before they
    // end. Only the third completes, at 3.5 s, which the last advance to 4 s passes.
    for (int i = 0; i < 3; ++i) {
        stage.tween(*ball, 1.5).alpha(0).onComplete(note("fx"));
        stage.advance(1);
    }
    EXPECT_GT(ball->alpha(), 0);
    stage.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fx"}));
    EXPECT_EQ(ball->alpha(), 0);
}

TEST_F(Tweens, PlaysRepeatFromTheFirstStart) {
    ball->setPosition(10, 10);
    stage.tween(*ball, 0.1).x(15).y(14).plays(6).delay(0.1).ease(Ease::Linear).onComplete(note("shaken"));
    // 0.05 s into the first play, half of the way from 10 to 15.
    stage.advance(0.15);
    EXPECT_NEAR(ball->x(), 12.5, 1e-9);
    stage.advance(0.1);  // 0.25: halfway through the second play, again from 10
    EXPECT_NEAR(ball->x(), 12.5, 1e-9);
    // This brings the clock to 0.69 s, just short of the end of the sixth play, so a callback
    // after each play would show up here.
    stage.advance(0.44);
    EXPECT_TRUE(log.empty());
    stage.advance(0.01);  // 0.7: six plays of 0.1 after a delay of 0.1
    EXPECT_EQ(log, (std::vector<std::string>{"shaken"}));
    EXPECT_EQ(ball->x(), 15);
}

TEST_F(Tweens, TintToAColourAndRemoveIt) {
    // The second tween is created inside the first one's callback, at 0.25 s, so it is halfway at
    // 0.35 s. Both change only the amount: the colour is white from the start of the tint and
    // stays white while it is removed.
    stage.tween(*ball, 0.25).tint(0xFFFFFF).ease(Ease::Linear).onComplete([this] {
        stage.tween(*ball, 0.2).removeTint().ease(Ease::Linear).onComplete(note("untinted"));
    });
    stage.advance(0.125);
    EXPECT_EQ(ball->tint().color, 0xFFFFFFu);
    EXPECT_NEAR(ball->tint().amount, 0.5, 1e-9);
    stage.advance(0.125);
    EXPECT_EQ(ball->tint().amount, 1);
    stage.advance(0.1);
    EXPECT_NEAR(ball->tint().amount, 0.5, 1e-9);
    EXPECT_EQ(ball->tint().color, 0xFFFFFFu);
    stage.advance(0.1);
    EXPECT_EQ(ball->tint().amount, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"untinted"}));
}

TEST_F(Tweens, TintBetweenTwoColoursMixesThem) {
    ball->setTint({0xFF0000, 1});
    stage.tween(*ball, 1).tint(0x0000FF).ease(Ease::Linear);
    stage.advance(0.5);
    // Red falls from 255 and blue rises to 255; each is at 127.5 halfway and rounds up to 128,
    // 0x80.
    EXPECT_EQ(ball->tint().color, 0x800080u);
    EXPECT_EQ(ball->tint().amount, 1);
}

TEST_F(Tweens, WaitsRunOnceAndCanBeCancelled) {
    auto kept = stage.wait(2.5, note("again"));
    auto dropped = stage.wait(2.5, note("never"));
    EXPECT_TRUE(dropped.active());
    // A handle stops being active both when cancelled and once its wait has run, as the kept one
    // shows below.
    dropped.cancel();
    EXPECT_FALSE(dropped.active());
    stage.advance(2.4);
    EXPECT_TRUE(log.empty());
    stage.advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"again"}));
    EXPECT_FALSE(kept.active());
    stage.advance(5);
    EXPECT_EQ(log.size(), 1u);
}

// Waits and tweens share one order: by due time, then by creation. One long advance passes them
// all, so the order cannot come from separate steps.
TEST_F(Tweens, CompletionsRunInTimeOrderThenInCreationOrder) {
    stage.wait(1, note("b at 1"));
    stage.wait(0.5, note("a at 0.5"));
    stage.wait(1, note("c at 1"));
    stage.tween(*ball, 1).x(5).onComplete(note("d at 1"));
    stage.advance(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a at 0.5", "b at 1", "c at 1", "d at 1"}));
}

TEST_F(Tweens, ACompletionMayCancelAnotherDueAtTheSameMoment) {
    // Declared first because the callback refers to it before it has a value. The wait that
    // cancels is created first, so it runs first of the two due at 1 s, and the other must be
    // checked again before it runs.
    TweenHandle second;
    stage.wait(1, [&] { second.cancel(); });
    second = stage.wait(1, note("cancelled"));
    stage.advance(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tweens, ChainedCompletionsFollowWithinOneAdvance) {
    stage.tween(*ball, 0.5).x(10).onComplete([this] {
        stage.tween(*ball, 0.5).x(20).onComplete(note("second"));
    });
    // The second tween starts at 0.5 s, when the first ended, and not at the end of the advance,
    // so it too is done by 1 s.
    stage.advance(1);
    EXPECT_EQ(ball->x(), 20);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(Tweens, ADetachedNodeKeepsItsTweens) {
    stage.tween(*ball, 1).y(201).ease(Ease::BounceOut).onComplete(note("landed"));
    // A weak pointer watches without owning. Once the root and the test let go, the tween is the
    // only owner, and finishing it must free the node.
    std::weak_ptr<Shape> watch = ball;
    root->removeChild(*ball);
    ball.reset();
    EXPECT_FALSE(watch.expired()) << "the tween holds it";
    stage.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"landed"}));
    EXPECT_TRUE(watch.expired()) << "released once nothing holds it";
}

TEST_F(Tweens, ZeroDurationAppliesAtOnceOnTheNextStep) {
    stage.tween(*ball, 0).alpha(0.25).onComplete(note("now"));
    // Even an advance of no time takes a step, and that is enough to finish a tween of no length.
    stage.advance(0);
    EXPECT_EQ(ball->alpha(), 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
}

// 0.001 has no exact binary form, so a plain running sum could drift to either side of 1.25. The
// wait must not fire after 1249 steps and must fire on step 1250.
TEST_F(Tweens, ThousandsOfStepsAddUpExactly) {
    stage.wait(1.25, note("at 1.25"));
    for (int i = 0; i < 1249; ++i) stage.advance(0.001);
    EXPECT_TRUE(log.empty());
    stage.advance(0.001);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Tweens, AMainLoopMaySleepUntilTheNextWaitWhenWaitsAreAllThatRun) {
    // An empty answer has two meanings: nothing is pending, as here, or something moves and needs
    // steps, as further down. A value is the time left until the nearest wait.
    EXPECT_FALSE(stage.onlyWaitingFor()) << "nothing pending: sleep until input";
    auto later = stage.wait(5, note("later"));
    auto sooner = stage.wait(2, note("sooner"));
    stage.advance(0);
    ASSERT_TRUE(stage.onlyWaitingFor());
    EXPECT_DOUBLE_EQ(*stage.onlyWaitingFor(), 2);
    stage.advance(0.5);
    EXPECT_DOUBLE_EQ(*stage.onlyWaitingFor(), 1.5);

    // Something that moves keeps the loop stepping.
    auto move = stage.tween(*ball, 1).x(100);
    EXPECT_FALSE(stage.onlyWaitingFor());
    stage.advance(1);
    // The tween has ended at 1.5 s, so the loop may sleep again, for the 0.5 s left until "sooner"
    // at 2 s.
    ASSERT_TRUE(stage.onlyWaitingFor());
    EXPECT_DOUBLE_EQ(*stage.onlyWaitingFor(), 0.5);

    stage.advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"sooner"});
    // At 2 s "sooner" has run and the wait due at 5 s is next. Cancelling it leaves nothing to
    // wait for.
    EXPECT_DOUBLE_EQ(*stage.onlyWaitingFor(), 3);
    later.cancel();
    EXPECT_FALSE(stage.onlyWaitingFor());
}
