/*
 * Checks the summary board on page 1 of the lessons by clicking and pressing keys as a pupil
 * would. Its three topic panels must open and close independently, stack with the latest on top,
 * lead the lesson to their topic's page, and be closed again whenever page 1 is entered. Each case
 * builds its own Pupil, which starts on the board, so no panel stays open from one case to the
 * next.
 */
#include <gtest/gtest.h>

#include "lessons_app.h"

using lessons_test::Pupil;
using lessons_test::summaryView;

namespace {

// In the order of the buttons botaoP1 to botaoP3, so a button's digit minus '1' is the index of
// its panel.
const char* const panels[] = {"propriedadesMC", "mdcMC", "mmcMC"};

// Lists the open panels in the array's order, not in the order of opening or stacking. A panel
// whose board is not on the page counts as closed, since shown() is false for a missing node.
std::string openPanels(Pupil& pupil) {
    std::string list;
    for (const char* panel : panels)
        if (pupil.shown(std::string("quadroResumo.") + panel)) list += (list.empty() ? "" : " ") + std::string(panel);
    return list;
}

}  // namespace

TEST(SummaryBoard, PanelsOpenAndCloseIndependently) {
    Pupil pupil;
    EXPECT_EQ(openPanels(pupil), "");
    pupil.tap("quadroResumo.botaoP2");
    pupil.tap("quadroResumo.botaoP3");
    EXPECT_EQ(openPanels(pupil), "mdcMC mmcMC");
    pupil.tap("quadroResumo.mmcMC.botaoClose");
    EXPECT_EQ(openPanels(pupil), "mdcMC");
    pupil.tap("quadroResumo.botaoP1");
    // The second press leaves the panel open: the button opens and does not toggle.
    pupil.tap("quadroResumo.botaoP1");
    EXPECT_EQ(openPanels(pupil), "propriedadesMC mdcMC");
    pupil.tap("quadroResumo.propriedadesMC.botaoClose");
    pupil.tap("quadroResumo.mdcMC.botaoClose");
    EXPECT_EQ(openPanels(pupil), "");
    EXPECT_EQ(pupil.page(), 1);
    EXPECT_EQ(pupil.controls(), summaryView);
}

TEST(SummaryBoard, EscapeClosesThePanelOnTopFirst) {
    Pupil pupil;
    pupil.tap("quadroResumo.botaoP2");
    pupil.tap("quadroResumo.botaoP3");
    ASSERT_EQ(openPanels(pupil), "mdcMC mmcMC");
    pupil.app.stage().keyDown(stage::Key::Escape);
    EXPECT_EQ(openPanels(pupil), "mdcMC") << "the one on top";
    pupil.app.stage().keyDown(stage::Key::Escape);
    EXPECT_EQ(openPanels(pupil), "");
    EXPECT_EQ(pupil.page(), 1) << "and not back from the page";
}

TEST(SummaryBoard, ThePanelAskedForLastIsTheOneSeen) {
    // In "131" the panel asked for last is already open under another, so asking again must bring
    // it to the front.
    for (const char* order : {"321", "123", "213", "131"}) {
        Pupil pupil;
        for (const char* c = order; *c; ++c) pupil.tap(std::string("quadroResumo.botaoP") + *c);
        // Panels lie over one another: the last asked for is on top, so its
        // close button takes the click.
        std::string last = std::string("quadroResumo.") + panels[order[2] - '1'];
        pupil.tap(last + ".botaoClose");
        EXPECT_FALSE(pupil.shown(last)) << order;
    }
}

TEST(SummaryBoard, GoButtonsTakeTheLessonToTheirTopic) {
    struct Case {
        const char* topic;
        const char* goButton;
        int lands;   ///< the labelled page
        bool plays;
        int rests;   ///< where the lesson stands a moment later
    } cases[] = {
        {"botaoP1", "propriedadesMC.propriedadesB", 82, true, 83},
        {"botaoP2", "mdcMC.mdcB", 53, false, 53},
        {"botaoP3", "mmcMC.mmcB", 62, false, 62},
    };
    for (const Case& c : cases) {
        Pupil pupil;
        pupil.tap(std::string("quadroResumo.") + c.topic);
        pupil.tap(std::string("quadroResumo.") + c.goButton);
        EXPECT_EQ(pupil.page(), c.lands) << c.goButton;
        EXPECT_EQ(pupil.lesson().isPlaying(), c.plays) << c.goButton;
        // A null result means that the board is off the stage, not merely hidden.
        EXPECT_EQ(pupil.app.stage().find("recorda.quadroResumo"), nullptr) << "the board leaves with page 1";
        pupil.app.advance(1);
        // Only the first topic moves on, from 82 to a stop on 83; the other two are already at
        // rest where they land.
        EXPECT_EQ(pupil.page(), c.rests) << c.goButton;
        EXPECT_FALSE(pupil.lesson().isPlaying()) << c.goButton;
        EXPECT_EQ(pupil.pageNumber(), std::to_string(c.rests));
        EXPECT_EQ(pupil.controls(), "quadroResumoVBT paginasNav av re") << c.goButton;
    }
}

TEST(SummaryBoard, EachEntryOfPageOneBringsABoardWithItsPanelsClosed) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  ///< from the board with two panels open
    } cases[] = {
        {"back to page 1 through the summary button", {"quadroResumo.mdcMC.mdcB", "quadroResumoVBT"}},
        {"back from page 2, then the summary button", {"avancarResumo", "av", "re", "quadroResumoVBT"}},
        {"the summary button on page 2", {"avancarResumo", "av", "quadroResumoVBT"}},
    };
    for (const Case& c : cases) {
        Pupil pupil;
        // mdcMC, opened second, lies on top, so the first case can press its mdcB, which leads to
        // page 53 before the summary button brings page 1 back.
        pupil.follow({"quadroResumo.botaoP1", "quadroResumo.botaoP2"});
        pupil.follow(c.steps);
        EXPECT_EQ(pupil.page(), 1) << c.name;
        EXPECT_EQ(pupil.controls(), summaryView) << c.name;
        EXPECT_EQ(openPanels(pupil), "") << c.name;
        pupil.tap("quadroResumo.botaoP3");
        EXPECT_EQ(openPanels(pupil), "mmcMC") << c.name << ": the new board is wired";
    }
}
