/*
 * Runs the app in a simulated harness and checks what is on screen, from start-up through the menu
 * and the activities and back again. Each test builds its own Harness, presses controls by name,
 * moves the clock on with advance and then reads nodes back by dotted path. Fades and slides
 * progress only as the clock is advanced, so how far a test advances decides whether it sees a
 * transition halfway or finished. The score and sound tests also call the shell directly and read
 * the harness's recorded sounds and requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "shell/spinner.h"
#include "stage/text_field.h"
#include "support/harness.h"

using support::Harness;

namespace {

// The turn count belongs to the Spinner behaviour attached to the clip, and it varies with the
// seed the Harness was built with.
int spinnerTurns(Harness& app) { return app.at<stage::Clip>("spinner").behaviour<shell::Spinner>()->turns(); }

/// Seeds whose spinner turns twice and three times.
std::pair<std::uint64_t, std::uint64_t> seedsForTwoAndThreeTurns() {
    std::uint64_t two = 0, three = 0;
    // Building an app per seed is the only way used here to learn its turn count. The search ends
    // once both kinds are found or after seed 99.
    for (std::uint64_t seed = 1; (!two || !three) && seed < 100; ++seed) {
        // The conditional picks which variable is assigned: 2 turns goes to two, any other count
        // to three. While one kind is still missing, a later seed of the other kind replaces the
        // earlier one.
        Harness app(seed);
        (spinnerTurns(app) == 2 ? two : three) = seed;
    }
    // A zero left in either place means that no such seed was found, which is why the caller
    // asserts both before using them.
    return {two, three};
}

}  // namespace

TEST(StartUp, EverythingButTheSpinnerAndTheMenuStartsHidden) {
    Harness app;
    ASSERT_TRUE(app.started);
    for (const char* hidden : {"subBT", "liveIndicator", "qN1", "titsubst", "retmenu", "capa", "tecladoVirtual",
                               "ativaLapis", "lapis", "autenticacao", "login2", "registroVelkaria", "mensagens",
                               "creditosMC", "menuAndroid", "subBT.logout", "subBT.nomeUserLG"})
        EXPECT_FALSE(app.at(hidden).visible()) << hidden;
    for (const char* shown : {"spinner", "logoMC", "nivel0", "nivel1", "nivel3"})
        EXPECT_TRUE(app.at(shown).visible()) << shown;
    EXPECT_EQ(app.at("creditosMC").scaleX(), 0.1);
    EXPECT_EQ(app.at("ativaLapis").x(), 996.75);
    EXPECT_EQ(app.at("ativaLapis").y(), 27.25);
    auto fields = app.shell().fields();
    EXPECT_EQ(fields.globalProblems, std::vector<int>(30, 0));
    EXPECT_TRUE(fields.soundOn);
    EXPECT_EQ(fields.globalCodUser, "");
}

// Runs the same timeline for both spinner lengths, since the menu's arrival has to move with the
// number of turns.
TEST(StartUp, TheMenuComesOnlyAfterTheSpinnersFadeAndTheButtonsFadeInInTurn) {
    auto [two, three] = seedsForTwoAndThreeTurns();
    ASSERT_TRUE(two && three);
    for (auto seed : {two, three}) {
        Harness app(seed);
        int turns = spinnerTurns(app);
        // Frame 2 comes at tick 1, then every 39 ticks; the fade starts at
        // the arrival after the last turn and lasts 1.5 s.
        double fadeEnd = (1 + 39.0 * turns) / 24 + 1.5;
        // For 2 turns fadeEnd is 79 / 24 + 1.5, about 4.79 s; for 3 turns it is 118 / 24 + 1.5,
        // about 6.42 s. Stopping 0.01 s short and then stepping over the rest pins the change to
        // that instant.
        app.advance(fadeEnd - 0.01);
        EXPECT_FALSE(app.at("subBT").visible()) << turns << " turns";
        EXPECT_TRUE(app.at("spinner").visible());
        app.advance(0.01);
        EXPECT_TRUE(app.at("subBT").visible()) << turns << " turns";
        EXPECT_FALSE(app.at("spinner").visible());
        EXPECT_FALSE(app.at<stage::Clip>("spinner").isPlaying());
        // The three buttons start at opacity 0 at y 385 and fade in 0.75 s after 0, 0.15 and 0.45 s.
        app.advance(0.375);
        // The fade eases out as 1 - (1 - t)². After 0.375 s nivel0 is at t = 0.5, giving 0.75;
        // nivel1 started 0.15 s later, so t = 0.3 and the opacity is 0.51; nivel3 waits until 0.45
        // s and is still at 0.
        EXPECT_NEAR(app.at("nivel0").alpha(), 0.75, 1e-9);
        EXPECT_NEAR(app.at("nivel1").alpha(), 1 - std::pow(1 - 0.225 / 0.75, 2), 1e-9);
        EXPECT_EQ(app.at("nivel3").alpha(), 0);
        EXPECT_EQ(app.at("nivel3").y(), 385);
        // This brings the clock to 1.375 s after the menu appeared, past the last button's end at
        // 0.45 + 0.75 = 1.2 s.
        app.advance(1);
        for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_EQ(app.at(b).alpha(), 1);
        app.advance(1);
        EXPECT_EQ(app.at("subBT").alpha(), 1);
    }
}

// The table gives the resting place of each activity and what accompanies it. The lessons differ
// most: they show neither the shared retmenu nor the score bar, and their pen toggle sits at the
// top instead of at y 575.
TEST(HandOver, EachActivityEndsInItsState) {
    struct Case {
        const char* button;
        const char* activity;
        double activityY;
        double toggleY;
        double packY;
        bool retmenu, capa, bar;
    } cases[] = {
        {"nivel0", "recorda", 366, 27.25, -223, false, false, false},
        {"nivel1", "qN1", 180, 575, -223, true, true, true},
        {"nivel3", "qN3", 280, 575, -223, true, false, true},
    };
    for (auto& c : cases) {
        Harness app;
        app.toMenu();
        app.click(c.button);
        // Read before the clock moves. The bar must go at the press itself, even for the two
        // activities that show it again once the hand-over is done.
        EXPECT_FALSE(app.at("liveIndicator").visible()) << "hidden at once";
        // What the hand-over will show is announced as it begins, so that it
        // can be made ready meanwhile.
        std::set<std::string> announced;
        // The announced nodes are held weakly, so one that has since been destroyed is skipped.
        // Only the names are kept, for comparison after the hand-over.
        for (const auto& node : app.stage().takeExpected())
            if (auto n = node.lock()) announced.insert(n->name());
        app.advance(3);
        SCOPED_TRACE(c.button);
        // The check runs one way: whatever ends up visible must have been announced, while an
        // announced node that stays hidden is accepted.
        for (const char* shown : {c.activity, "titsubst", "retmenu", "capa", "ativaLapis", "liveIndicator"})
            if (app.at(shown).visible()) EXPECT_TRUE(announced.count(shown)) << shown;
        for (const char* gone : {"nivel0", "nivel1", "nivel3", "subBT", "logoMC", "lapis"})
            EXPECT_FALSE(app.at(gone).visible()) << gone;
        EXPECT_TRUE(app.at("titsubst").visible());
        EXPECT_TRUE(app.at(c.activity).onStage());
        EXPECT_EQ(app.at(c.activity).y(), c.activityY);
        EXPECT_EQ(app.at(c.activity).alpha(), 1);
        EXPECT_EQ(app.at("retmenu").visible(), c.retmenu);
        EXPECT_EQ(app.at("capa").visible(), c.capa);
        EXPECT_EQ(app.at("liveIndicator").visible(), c.bar);
        if (c.bar) {
            EXPECT_EQ(app.at("liveIndicator").x(), 923.95);
            EXPECT_EQ(app.at("liveIndicator").y(), 79);
            EXPECT_EQ(app.at("liveIndicator").scaleX(), 1);
        }
        EXPECT_TRUE(app.at("ativaLapis").visible());
        EXPECT_EQ(app.at("ativaLapis").x(), 996.75);
        EXPECT_EQ(app.at("ativaLapis").y(), c.toggleY);
        // The colour pack is placed although its parent lapis is still hidden, so that it is
        // already in position when the pen layer is opened.
        EXPECT_EQ(app.at("lapis.packColorsLapis").x(), 965);
        EXPECT_EQ(app.at("lapis.packColorsLapis").y(), c.packY);
    }
}

TEST(HandOver, LevelOneStartsOnExerciseOneAndLevelThreeOnItsFirstFrame) {
    Harness app;
    app.toMenu();
    app.enter("nivel1");
    EXPECT_EQ(app.at<stage::Clip>("qN1").currentFrame(), 1);
    EXPECT_EQ(app.at<stage::TextField>("qN1.lvlIndicator").text(), "1");
    // Moves off exercise 1 by hand, so that the second entry has to reset the frame for the later
    // check to pass.
    app.at<stage::Clip>("qN1").gotoAndStop(7);
    app.click("retmenu");
    app.advance(3);
    app.enter("nivel1");
    EXPECT_EQ(app.at<stage::Clip>("qN1").currentFrame(), 1) << "entered again: exercise 1";
    app.click("retmenu");
    app.advance(3);
    app.enter("nivel3");
    EXPECT_TRUE(app.at("qN3.validar").visible());
}

TEST(HandOver, ASecondActivityButtonDuringAHandOverIsIgnored) {
    Harness app;
    app.toMenu();
    app.click("nivel1");
    // At 0.3 s the first hand-over is still under way, which is when the two extra presses must
    // have no effect.
    app.advance(0.3);
    app.click("nivel3");
    app.click("nivel0");
    app.advance(4);
    EXPECT_TRUE(app.at("qN1").visible());
    // 280 and 366 are the resting heights of level 3 and the lessons after their own hand-overs,
    // so reaching either would mean that a second hand-over had run.
    EXPECT_NE(app.at("qN3").y(), 280) << "level 3 stays out of view";
    EXPECT_NE(app.at("recorda").y(), 366) << "the lessons stay out of view";
    EXPECT_EQ(app.at("recorda").alpha(), 0);
}

TEST(Return, BackToTheMenuFromEachActivity) {
    for (const char* button : {"nivel0", "nivel1", "nivel3"}) {
        SCOPED_TRACE(button);
        Harness app;
        app.toMenu();
        app.enter(button);
        app.click("ativaLapis");  // the pen layer shown: the return hides it
        ASSERT_TRUE(app.at("lapis").visible());
        // The lessons carry their own return button inside the recorda clip; the other two
        // activities share the one at the top level.
        app.click(std::string(button) == "nivel0" ? "recorda.retmenu" : "retmenu");
        app.advance(3);
        EXPECT_TRUE(app.at("logoMC").visible());
        EXPECT_EQ(app.at("logoMC").x(), 512);
        EXPECT_EQ(app.at("logoMC").y(), 101);
        EXPECT_EQ(app.at("logoMC").scaleX(), 1);
        for (const char* b : {"nivel0", "nivel1", "nivel3", "subBT"}) {
            EXPECT_TRUE(app.at(b).visible()) << b;
            EXPECT_EQ(app.at(b).alpha(), 1) << b;
        }
        for (const char* gone : {"qN1", "qN3", "retmenu", "capa", "ativaLapis", "lapis", "titsubst",
                                 "tecladoVirtual", "recorda", "liveIndicator"})
            EXPECT_FALSE(app.at(gone).visible()) << gone;
        // Being hidden is not enough: the lessons must also be back at their starting place, below
        // and transparent, for the next slide-in.
        EXPECT_EQ(app.at("recorda").y(), 1120);
        EXPECT_EQ(app.at("recorda").alpha(), 0);
    }
}

TEST(Return, LevelThreeStartsAfreshAtTheNextEntry) {
    Harness app;
    app.toMenu();
    app.enter("nivel3");
    int first = app.at<stage::Clip>("qN3").currentFrame();
    // Picks a frame other than the first one seen: the next, or frame 2 when there is no next.
    // Without this move the last check would pass even if nothing were reset.
    app.at<stage::Clip>("qN3").gotoAndStop(first + 1 <= app.at<stage::Clip>("qN3").totalFrames() ? first + 1 : 2);
    app.click("retmenu");
    app.advance(3);
    app.enter("nivel3");
    EXPECT_EQ(app.at<stage::Clip>("qN3").currentFrame(), first) << "question 1 again";
}

TEST(Return, ALessonsReturnDuringItsSlideInLeavesTheMenuShown) {
    Harness app;
    app.toMenu();
    app.click("nivel0");
    // The return is pressed before the slide has finished, so the slide must not go on afterwards
    // and carry the lessons back over the menu.
    app.advance(1.5);  // the lessons are sliding in
    app.click("recorda.retmenu");
    app.advance(3);
    for (const char* b : {"nivel0", "nivel1", "nivel3", "subBT"}) EXPECT_TRUE(app.at(b).visible()) << b;
    EXPECT_FALSE(app.at("recorda").visible());
    EXPECT_EQ(app.at("recorda").y(), 1120);
}

// The cases share one app and run in order, so each starts from the bar the previous one left.
// Case 3 must show it again after case 2 hid it, and bring the scale from 0.75 back to 1.
TEST(ScoreBar, PlacedByLiveIndic) {
    Harness app;
    app.toMenu();
    struct Case {
        int n;
        bool loggedIn;
        bool visible;
        double x, y, scale;
    } cases[] = {
        {0, true, true, 860.95, 54, 0.75}, {0, false, false, 0, 0, 0}, {1, false, true, 923.95, 79, 1},
        {1, true, true, 923.95, 79, 1},    {2, true, false, 0, 0, 0},  {7, false, false, 0, 0, 0},
    };
    for (auto& c : cases) {
        // Setting the session's user directly switches the login state without any request. It
        // matters only for n = 0, where the bar shows for a logged-in pupil alone.
        app.account().session().globalCodUser = c.loggedIn ? "ana" : "";
        app.shell().liveIndic(c.n);
        auto& bar = app.at("liveIndicator");
        EXPECT_EQ(bar.visible(), c.visible) << c.n << " " << c.loggedIn;
        // A hidden bar's placement is left unchecked; the zeros in those rows are only fillers.
        if (!c.visible) continue;
        EXPECT_EQ(bar.x(), c.x);
        EXPECT_EQ(bar.y(), c.y);
        EXPECT_EQ(bar.scaleX(), c.scale);
        EXPECT_EQ(bar.scaleY(), c.scale);
    }
}

TEST(ScoreBar, SaveScoreCountsPlaysAndSetsTheBarWidth) {
    Harness app;
    app.toMenu();
    auto& barra = app.at("liveIndicator.barra");
    // Measures anew at each call, so the same lambda serves before and after the answers.
    auto width = [&] { return barra.boundsInParent().width; };
    app.shell().reportAnswer(wire::level1Exercise(1), false);
    // One wrong answer makes 0 of 1, so the total has grown but the bar stays empty.
    EXPECT_NEAR(width(), 0, 1e-9);
    app.shell().reportAnswer(wire::level1Exercise(1), true);
    app.shell().reportAnswer(wire::level1Exercise(1), true);
    app.shell().reportAnswer(wire::level1Exercise(1), true);
    EXPECT_NEAR(width(), 125, 1e-9);  // 3 of 4: 124.875
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"wrong", "certo", "certo", "certo"}));
    auto f = app.shell().fields();
    EXPECT_EQ(f.globalScore, 3);
    EXPECT_EQ(f.globalTotal, 4);
    // Four answers leave globalFreq at 1, so it does not grow with each answer as globalTotal
    // does.
    EXPECT_EQ(f.globalFreq, 1);
    EXPECT_TRUE(app.http.takeRequests().empty()) << "nothing leaves the app while logged out";
}

TEST(Sounds, TheClickSoundFollowsTheSwitchOnlyForClicks) {
    Harness app;
    app.toMenu();
    app.click("subBT.wwwBT");
    // Taking the sounds also empties the record, so the next check hears only what entering the
    // activity played.
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"selectionsound"}));
    app.enter("nivel1");
    EXPECT_TRUE(app.sound.takePlayed().empty()) << "the activity buttons make no sound";
}
