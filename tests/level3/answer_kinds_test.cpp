// The three kinds of answer: what a pupil's typing, ticking and marking do
// to the controls, and how the check reads them.
#include "set_fixture.h"

using level3test::SetFixture;

namespace {

struct Kinds : SetFixture {};

}  // namespace

// The text is not normalised before comparing: the same numbers in another order, a trailing
// semicolon and a leading zero each make the answer wrong.
TEST_F(Kinds, ATypedAnswerIsComparedCharacterForCharacter) {
    struct Case {
        int question;
        const char* typed;
        bool right;
    } cases[] = {
        {1, "72;75", true}, {1, "72;75;", false}, {1, "75;72", false}, {1, "", false}, {1, "72", false},
        {14, "8", true},    {14, "08", false},    {7, "1;2;5;10", true}, {7, "1;2;5", false},
        {21, "27;25;12", true}, {21, "27;25;21", false},
    };
    for (const auto& c : cases) {
        // Leaving the question and coming back gives a fresh field, so text from the case before
        // cannot mix with this one.
        pick(c.question == 1 ? 2 : 1);
        pick(c.question);
        // The empty case skips typing and validates the untouched field.
        if (*c.typed) type(c.typed);
        app.click("qN3." + std::string(c.question == 1 ? "validar" : c.question == 14 ? "validar014"
                                                                  : c.question == 7  ? "validar07"
                                                                                     : "validar021"));
        EXPECT_EQ(shown("tipoFracao.certo"), c.right) << c.question << " \"" << c.typed << '"';
        EXPECT_EQ(shown("tipoFracao.errado"), !c.right) << c.question << " \"" << c.typed << '"';
    }
}

TEST_F(Kinds, ATickMovesFromOptionToOptionAndCannotBeWithdrawn) {
    pick(11);
    EXPECT_EQ(ticksShown(4), std::vector<int>{});
    tick(3);
    EXPECT_EQ(ticksShown(4), std::vector<int>{3});
    tick(2);
    EXPECT_EQ(ticksShown(4), std::vector<int>{2});
    tick(2);
    EXPECT_EQ(ticksShown(4), std::vector<int>{2}) << "a second click keeps the choice";
}

TEST_F(Kinds, ValidatingWithNothingTickedIsWrong) {
    pick(23);
    app.click("qN3.validar023");
    EXPECT_TRUE(shown("errado"));
    EXPECT_FALSE(shown("tipoFracao")) << "tick questions hide the answer box";
}

TEST_F(Kinds, OnQuestionsSeventeenAndEighteenOneBoxAtATimeIsMarked) {
    for (int n : {17, 18}) {
        pick(n);
        markBox(n, 2);
        // The refused click leaves box 2 marked. To move the mark the pupil first has to withdraw
        // it, as the next two clicks do.
        markBox(n, 3);
        EXPECT_EQ(marksShown(5), std::vector<int>{2}) << n << ": a second box is refused";
        markBox(n, 2);
        EXPECT_EQ(marksShown(5), std::vector<int>{}) << n;
        markBox(n, 3);
        EXPECT_EQ(marksShown(5), std::vector<int>{3}) << n;
    }
}

TEST_F(Kinds, OnQuestionNineteenAllSevenBoxesMayBeMarkedButOnlyTheRightThreeAreRight) {
    pick(19);
    for (int k = 1; k <= 7; ++k) markBox(19, k);
    EXPECT_EQ(marksShown(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    markBox(19, 7);
    EXPECT_EQ(marksShown(7), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "a box toggles its mark";

    // The marked boxes have to be exactly 1, 3 and 4: an extra box fails just as a missing one
    // does, and so does marking nothing.
    struct Case {
        std::vector<int> marked;
        bool right;
    } cases[] = {
        {{1, 3, 4}, true},
        {{1, 2, 3, 4, 5, 6, 7}, false},  // every box: the right three are among them
        {{1, 3, 4, 5}, false},
        {{1, 3}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // Going through question 18 clears the marks that the previous case left on 19.
        pick(18);
        pick(19);
        for (int k : c.marked) markBox(19, k);
        app.click("qN3.validar019");
        EXPECT_EQ(shown("certo"), c.right) << ::testing::PrintToString(c.marked);
        EXPECT_EQ(shown("errado"), !c.right) << ::testing::PrintToString(c.marked);
    }
}

TEST_F(Kinds, AfterABoxQuestionsAgainStepTheRightMarksShowButTheCountIsKept) {
    pick(17);
    // Validating with nothing marked is wrong and uses up the question's first validation, which
    // is why the right answer further down brings no report.
    app.click("qN3.validar017");
    ASSERT_TRUE(shown("errado"));
    app.advance(2.5);
    EXPECT_EQ(marksShown(5), std::vector<int>{4});
    // Nothing was counted, so one more box may be marked beside the shown one.
    markBox(17, 1);
    EXPECT_EQ(marksShown(5), (std::vector<int>{1, 4}));
    // Box 1 has brought the count to its limit of one, so box 2 is refused; the mark on box 4 was
    // put there by the again step and never counted.
    markBox(17, 2);
    EXPECT_EQ(marksShown(5), (std::vector<int>{1, 4}));
    // Empties the list of played sounds, so the check below sees only what the next click causes.
    app.sound.takePlayed();
    // Box 1 is marked beside the right box 4 and the answer still passes, whereas on question 19
    // an extra mark makes it wrong.
    app.click("qN3.validar017");
    EXPECT_TRUE(shown("certo")) << "the right box is marked";
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{}) << "the flag is set: nothing reported";
}

TEST_F(Kinds, TheEyeShowsTheRightBoxesAndLocksThemUntilTheQuestionIsShownAgain) {
    pick(19);
    markBox(19, 2);
    app.click("qN3.validar019");
    // Waits past the again step at 2.5 s, so the marks seen next come from opening the solution.
    app.advance(3);
    app.click("qN3.eyeSol");
    EXPECT_EQ(marksShown(7), (std::vector<int>{1, 3, 4}));
    app.click("qN3.PR.closePR");
    // Closing the panel has already taken the right marks away, and the click on box 5 adds none,
    // so the list is empty.
    markBox(19, 5);
    EXPECT_EQ(marksShown(7), std::vector<int>{}) << "locked";
    pick(18);
    pick(19);
    markBox(19, 5);
    EXPECT_EQ(marksShown(7), std::vector<int>{5}) << "free again on a new showing";
}
