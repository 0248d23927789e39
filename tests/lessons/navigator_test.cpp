/*
 * Checks the page the lesson rests on and which shared controls show there, after taps and after
 * playing. The visible controls depend on the path taken as well as on the page, so the tests
 * compare the exact list from Pupil::controls, whose fixed order the expected strings must follow.
 * Playing moves one page per display frame, at 24 a second, until a page holds it.
 */
#include <gtest/gtest.h>

#include "lessons_app.h"

using lessons_test::plainView;
using lessons_test::Pupil;
using lessons_test::summaryView;
using lessons_test::titleView;

TEST(Navigator, FirstOpeningShowsPageOneHeldInTheSummaryView) {
    Pupil pupil;
    EXPECT_EQ(pupil.page(), 1);
    EXPECT_FALSE(pupil.lesson().isPlaying());
    EXPECT_EQ(pupil.controls(), summaryView);
    EXPECT_EQ(pupil.pageNumber(), "1");
}

// The same page can have different views: page 1 reached by leaving the board shows the mascot and
// the section buttons, but reached by back from page 2 it shows neither. Forward's visibility is
// carried along too: reaching 80 by forward hides it, a jump to 20 leaves it hidden, and back to
// 19 restores it.
TEST(Navigator, MovesAndViews) {
    struct Move {
        const char* name;
        std::vector<std::string> steps;
        int page;
        std::string controls;
    } moves[] = {
        {"leaving the board gives the title view", {"avancarResumo"}, 1, titleView},
        {"back from page 2 gives the plain view", {"avancarResumo", "av", "re"}, 1, plainView},
        {"back in the title view brings the board up", {"avancarResumo", "re"}, 1, summaryView},
        {"back again changes nothing", {"avancarResumo", "re", "re"}, 1, summaryView},
        {"the summary button in the plain view", {"avancarResumo", "av", "re", "quadroResumoVBT"}, 1, summaryView},
        {"forward from the summary view shows the mascot", {"av"}, 2, "avancarResumo pipoIni av re"},
        {"the next page keeps the board's button", {"av", "av"}, 3, "avancarResumo av re"},
        {"back after page 2 shows the summary button only", {"av", "av", "re"}, 2,
         "avancarResumo quadroResumoVBT pipoIni av re"},
        {"leaving the board then shows the navigator too", {"av", "av", "re", "avancarResumo"}, 2,
         "quadroResumoVBT pipoIni paginasNav av re"},
        {"the summary button on page 57", {"page:57", "quadroResumoVBT"}, 1, summaryView},
        {"leaving the board then shows page 1, not 57", {"page:57", "quadroResumoVBT", "avancarResumo"}, 1,
         titleView},
        {"forward from 79 hides forward", {"page:79", "av"}, 80, "quadroResumoVBT paginasNav re"},
        {"back from 80 shows it again", {"page:79", "av", "re"}, 79, "quadroResumoVBT paginasNav av re"},
        {"a jump from 80 keeps forward hidden", {"page:80", "paginasNav.bp3"}, 20, "quadroResumoVBT paginasNav re"},
        {"until back has been pressed once", {"page:80", "paginasNav.bp3", "re"}, 19,
         "quadroResumoVBT paginasNav av re"},
    };
    for (const Move& move : moves) {
        // A new pupil for each move, because the views depend on everything tapped before.
        Pupil pupil;
        pupil.follow(move.steps);
        EXPECT_EQ(pupil.page(), move.page) << move.name;
        EXPECT_EQ(pupil.pageNumber(), std::to_string(move.page)) << move.name;
        EXPECT_EQ(pupil.controls(), move.controls) << move.name;
        EXPECT_FALSE(pupil.lesson().isPlaying()) << move.name;
    }
}

TEST(Navigator, EachSectionButtonJumpsToItsFirstPageAndHoldsThere) {
    Pupil pupil;
    pupil.goTo(45);
    const int starts[] = {2, 10, 20, 30, 40, 50, 60, 70};
    // Going from the last section down to the first makes every jump after the first one go
    // backwards, which paging forward could not imitate.
    for (int section = 8; section >= 1; --section) {
        pupil.tap("paginasNav.bp" + std::to_string(section));
        int start = starts[section - 1];
        EXPECT_EQ(pupil.page(), start);
        EXPECT_EQ(pupil.pageNumber(), std::to_string(start));
        // One second is 24 display frames, ample for a page that was still playing to move on.
        pupil.app.advance(1);
        EXPECT_EQ(pupil.page(), start) << "held";
    }
}

TEST(Navigator, ForwardPagingEndsOnPage80EvenWhenTheButtonShowsThere) {
    Pupil pupil;
    // The summary board reaches page 83 with forward on show; back leads to 80.
    pupil.tap("quadroResumo.botaoP1");
    pupil.tap("quadroResumo.propriedadesMC.propriedadesB");
    // Half a second is twelve frames, while the play from 82 to 83 needs one.
    pupil.app.advance(0.5);
    ASSERT_EQ(pupil.page(), 83);
    pupil.tap("av");
    EXPECT_EQ(pupil.page(), 83) << "no page after the lesson's end by forward";
    EXPECT_FALSE(pupil.shown("av"));
    // Back brings the forward button into view again, so page 80 is entered here with forward
    // showing, unlike when it is reached from 79. The tap that follows must then keep the page and
    // hide the button.
    pupil.follow({"re", "re", "re"});
    ASSERT_EQ(pupil.page(), 80);
    ASSERT_TRUE(pupil.shown("av"));
    pupil.tap("av");
    EXPECT_EQ(pupil.page(), 80);
    EXPECT_FALSE(pupil.shown("av"));
}

TEST(Navigator, ThePageAndTheViewSurviveTheReturnToTheMenu) {
    Pupil pupil;
    pupil.goTo(45);
    std::string before = pupil.controls();
    pupil.tap("retmenu");
    // Gives the return to the menu time to finish before the lesson's visibility is read.
    pupil.app.advance(3);
    EXPECT_FALSE(pupil.app.at("recorda").visible());
    pupil.app.enter("nivel0");
    EXPECT_EQ(pupil.page(), 45);
    EXPECT_EQ(pupil.pageNumber(), "45");
    EXPECT_EQ(pupil.controls(), before);
    EXPECT_EQ(pupil.app.at("recorda").y(), 366);
}

// Pages 37, 40 and 83 hold, whereas 38, 39, 82 and those from 84 to 97 let the play run on. From
// 84 it takes 13 steps to reach 97 and one more to wrap round to page 1, well within the two
// seconds allowed.
TEST(Navigator, PlayingGoesOnUntilAPageHolds) {
    struct Case {
        int from;
        int restsOn;
    } cases[] = {{82, 83}, {84, 1}, {97, 1}, {38, 40}, {39, 40}, {37, 37}, {83, 83}};
    for (const Case& c : cases) {
        Pupil pupil;
        // Playing is started on the clip itself, so the starting page need not be one that the
        // buttons can reach.
        pupil.lesson().gotoAndPlay(c.from);
        pupil.app.advance(2);
        EXPECT_EQ(pupil.page(), c.restsOn) << "from " << c.from;
        EXPECT_FALSE(pupil.lesson().isPlaying()) << "from " << c.from;
        EXPECT_EQ(pupil.pageNumber(), std::to_string(c.restsOn)) << "from " << c.from;
    }
}

TEST(Navigator, PlayingAdvancesOnePagePerDisplayFrame) {
    Pupil pupil;
    pupil.lesson().gotoAndPlay(84);
    // Five frames take page 84 to 89. The nine that follow make eight steps to 97 and one to page
    // 1.
    pupil.app.advance(5.0 / 24);
    EXPECT_EQ(pupil.page(), 89);
    EXPECT_TRUE(pupil.lesson().isPlaying());
    pupil.app.advance(9.0 / 24);
    EXPECT_EQ(pupil.page(), 1) << "after page 97 comes page 1, which holds";
    // No control was tapped, so page 1 still has the summary view it opened with.
    EXPECT_EQ(pupil.controls(), summaryView);
}
