/*
 * Drives the lessons as a pupil would and checks how typed answers are judged, and when the answer
 * box, its keypad and its marker show, move, empty and hide. Each question page is followed by its
 * judging page, 38 by 39, 47 by 48 and 50 by 51, so the tests type on the first, tap forward and
 * look for the tick on the second. The pages share one box whose text can outlive a page change,
 * and entering a question page empties it. The refusal table alone calls lessons::isAccepted
 * directly, without the keypad.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "lessons/accepted_answers.h"
#include "lessons/answer_checks.h"
#include "lessons/navigator.h"
#include "lessons_app.h"

using lessons_test::Pupil;

namespace {

/// Types an answer on a question page and steps on to its judging page;
/// true when the tick shows there.
bool answerEarnsTheTick(Pupil& pupil, int questionPage, const std::string& typed) {
    // goTo passes through a section button even when the pupil is already further on, so each call
    // enters the question page anew and finds the box emptied.
    pupil.goTo(questionPage);
    // An empty answer never opens the keypad, so forward is tapped with the box untouched.
    if (!typed.empty()) {
        pupil.tap("tipoFracao2.numtxt");
        pupil.type(typed);
    }
    // Proves that every key landed and that nothing was left from an earlier call; without this,
    // the tick would say nothing about the answer meant.
    EXPECT_EQ(pupil.boxText(), typed);
    pupil.tap("av");
    EXPECT_EQ(pupil.page(), questionPage + 1);
    return pupil.shown("certo");
}

int selector(Pupil& pupil) {
    return pupil.lesson().behaviour<lessons::Navigator>()->checks().globalBoxText();
}

}  // namespace

// Page 38 takes its divisors in rising order with commas, page 47 takes its three numbers in each
// of their 3! = 6 orders, and page 50 takes a bare 5. The near misses change one thing at a time:
// the order, the separator, a missing or extra number, a trailing comma or a leading zero.
TEST(AnswerChecks, TheJudgingPagesAcceptExactlyTheirAnswers) {
    struct Case {
        int questionPage;
        const char* typed;
        bool tick;
    } cases[] = {
        {38, "1,2,3,4,6,12", true},  {38, "12,6,4,3,2,1", false}, {38, "1;2;3;4;6;12", false},
        {38, "1,2,3,4,6", false},    {38, "", false},             {47, "2,4,8", true},
        {47, "2,8,4", true},         {47, "4,2,8", true},         {47, "4,8,2", true},
        {47, "8,4,2", true},         {47, "8,2,4", true},         {47, "2;4;8", false},
        {47, "2,4,8,", false},       {47, "1,2,4,8", false},      {50, "5", true},
        {50, "05", false},           {50, "5,", false},           {50, "15", false},
    };
    Pupil pupil;
    // One pupil runs through all the cases, so no answer may leave anything behind for the next
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(answerEarnsTheTick(pupil, c.questionPage, c.typed), c.tick)
            << "page " << c.questionPage << ": \"" << c.typed << "\"";
}

// isAccepted is given the judging page, one after the question: the divisor list is refused under
// 38, its own question page, and under 51, which judges another question. The call is direct
// because type() knows no key for a space.
TEST(AnswerChecks, NoSpaceIsTrimmedAndOtherPagesAcceptNothing) {
    struct Case {
        int page;
        const char* typed;
    } refused[] = {{51, " 5"}, {51, "5 "}, {48, "2, 4, 8"}, {39, "1, 2, 3, 4, 6, 12"},
                   {51, "1,2,3,4,6,12"}, {39, "5"}, {40, "5"}, {38, "1,2,3,4,6,12"}};
    for (const Case& c : refused) EXPECT_FALSE(lessons::isAccepted(c.page, c.typed)) << c.page << " " << c.typed;
}

TEST(AnswerChecks, AQuestionPageShowsAnEmptyBoxAndLeavesTheKeypadClosed) {
    Pupil pupil;
    pupil.goTo(38);
    EXPECT_TRUE(pupil.shown("tipoFracao2"));
    EXPECT_TRUE(pupil.shown("tipoFracao2.numtxt"));
    EXPECT_EQ(pupil.boxText(), "");
    EXPECT_FALSE(pupil.shown("tecladoVirtual"));
    EXPECT_EQ(selector(pupil), lessons::AnswerChecks::answerBox);
    auto& lesson = pupil.lesson();
    // Pages 47 and 50 share one pair of anchors and page 38 has its own, so the box and the keypad
    // must be placed again when a question page is entered.
    for (auto [page, box, keypad] : {std::tuple{38, "caixaPagina38", "tecladoPagina38"},
                                     std::tuple{47, "caixaPaginas47e50", "tecladoPaginas47e50"},
                                     std::tuple{50, "caixaPaginas47e50", "tecladoPaginas47e50"}}) {
        pupil.goTo(page);
        EXPECT_EQ(pupil.app.at("recorda.tipoFracao2").x(), lesson.anchor(box).x) << page;
        EXPECT_EQ(pupil.app.at("recorda.tipoFracao2").y(), lesson.anchor(box).y) << page;
        EXPECT_EQ(pupil.app.at("recorda.tecladoVirtual").x(), lesson.anchor(keypad).x) << page;
        EXPECT_EQ(pupil.app.at("recorda.tecladoVirtual").y(), lesson.anchor(keypad).y) << page;
    }
}

TEST(AnswerChecks, TouchingTheBoxOpensTheKeypadWithItsMarkerAndTheCloseButtonHidesBoth) {
    Pupil pupil;
    pupil.goTo(50);
    pupil.tap("tipoFracao2.numtxt");
    EXPECT_TRUE(pupil.shown("tecladoVirtual"));
    EXPECT_TRUE(pupil.shown("tipoFracao2.marcadorN"));
    pupil.tap("tecladoVirtual.bt_close_tv");
    EXPECT_FALSE(pupil.shown("tecladoVirtual"));
    EXPECT_FALSE(pupil.shown("tipoFracao2.marcadorN"));
    EXPECT_TRUE(pupil.shown("tipoFracao2")) << "the box stays";
}

TEST(AnswerChecks, TheKeysTypeTheirLabelsAndDeleteRemovesOneCharacter) {
    Pupil pupil;
    const char* labels[][2] = {{"btn0", "0"}, {"btn1", "1"}, {"btn5", "5"}, {"btn9", "9"},
                               {"btn41", ";"}, {"btn91", ","}};
    // Pupil::keyFor relies on these labels: if btn41 did not type a semicolon and btn91 a comma,
    // the answers typed in the other tests would come out wrong.
    for (auto& [key, label] : labels)
        EXPECT_EQ(pupil.app.at<stage::TextField>(std::string("recorda.tecladoVirtual.") + key + ".nameE").text(),
                  label);
    pupil.goTo(38);
    pupil.tap("tipoFracao2.numtxt");
    // Twelve characters, as many as the longest accepted answer, 1,2,3,4,6,12, so a shorter limit
    // on the box would show here.
    pupil.type("0123456789;,");
    EXPECT_EQ(pupil.boxText(), "0123456789;,");
    pupil.goTo(47);  // a new question empties the box
    pupil.tap("tipoFracao2.numtxt");
    pupil.type("12");
    pupil.press("tecladoVirtual.btback");
    EXPECT_EQ(pupil.boxText(), "1");
    // The first of these two presses empties the box; the second shows that deleting from an empty
    // box changes nothing.
    pupil.press("tecladoVirtual.btback");
    pupil.press("tecladoVirtual.btback");
    EXPECT_EQ(pupil.boxText(), "");
}

TEST(AnswerChecks, BackFromTheJudgingPageEmptiesTheBoxForANewTry) {
    Pupil pupil;
    ASSERT_TRUE(answerEarnsTheTick(pupil, 38, "1,2,3,4,6,12"));
    EXPECT_FALSE(pupil.shown("tipoFracao2.numtxt")) << "the typed text is hidden";
    EXPECT_TRUE(pupil.shown("tipoFracao2"));
    EXPECT_FALSE(pupil.shown("tecladoVirtual"));
    pupil.tap("re");
    EXPECT_EQ(pupil.boxText(), "");
    EXPECT_TRUE(pupil.shown("tipoFracao2.numtxt"));
    pupil.tap("tipoFracao2.numtxt");
    // A wrong second try shows that the tick is judged afresh and not kept from the first.
    pupil.type("1,2");
    pupil.tap("av");
    EXPECT_FALSE(pupil.shown("certo"));
}

// The fifth section button leads to page 40, so one step back enters 39 without passing page 38,
// which would empty the box. The jump hides the box but keeps its text, so the answer typed on 38
// still earns the tick while the 5 typed on page 50 does not.
TEST(AnswerChecks, AJudgingPageReachedWithoutItsQuestionJudgesWhatTheBoxHolds) {
    {
        Pupil pupil;
        ASSERT_TRUE(answerEarnsTheTick(pupil, 38, "1,2,3,4,6,12"));
        pupil.tap("paginasNav.bp5");
        pupil.tap("re");
        ASSERT_EQ(pupil.page(), 39);
        EXPECT_TRUE(pupil.shown("certo"));
    }
    {
        Pupil pupil;
        ASSERT_TRUE(answerEarnsTheTick(pupil, 50, "5"));
        pupil.tap("paginasNav.bp5");
        pupil.tap("re");
        ASSERT_EQ(pupil.page(), 39);
        EXPECT_FALSE(pupil.shown("certo")) << "5 is not the answer of page 38";
    }
}

TEST(AnswerChecks, TheBoxStaysAfterAJudgingPageUntilItIsClosed) {
    struct Case {
        const char* name;
        std::vector<std::string> after;  ///< from page 39 with the box shown
        int page;
        bool boxShown;
    } cases[] = {
        {"on the next pages", {"av", "av", "av"}, 42, true},
        {"until page 46", {"av", "av", "av", "av", "av", "av", "av"}, 46, false},
        {"or a section jump", {"av", "paginasNav.bp3"}, 20, false},
        {"or page 1", {"quadroResumoVBT"}, 1, false},
        {"and back to page 37", {"re", "re"}, 37, false},
    };
    for (const Case& c : cases) {
        Pupil pupil;
        // The result is not needed here; the call serves to reach page 39 with the box filled and
        // on show.
        answerEarnsTheTick(pupil, 38, "1,2,3,4,6,12");
        pupil.follow(c.after);
        EXPECT_EQ(pupil.page(), c.page) << c.name;
        EXPECT_EQ(pupil.shown("tipoFracao2"), c.boxShown) << c.name;
        EXPECT_FALSE(pupil.shown("tecladoVirtual")) << c.name;
    }
}

// shown() reads a control's own visibility and not its parent's, so the marker can count as shown
// inside a hidden box. Page 46 and the section jump hide the box and the keypad but leave the
// marker's flag set; going to page 1 clears that too.
TEST(AnswerChecks, ClosingOnEntryAndOnJumpsHidesAnOpenKeypad) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  ///< from page 47 with the keypad open
        bool markerHidden;
    } cases[] = {
        {"page 46", {"re"}, false},
        {"a section jump", {"paginasNav.bp2"}, false},
        {"page 1", {"quadroResumoVBT"}, true},
    };
    for (const Case& c : cases) {
        Pupil pupil;
        pupil.goTo(47);
        pupil.tap("tipoFracao2.numtxt");
        pupil.follow(c.steps);
        EXPECT_FALSE(pupil.shown("tecladoVirtual")) << c.name;
        EXPECT_FALSE(pupil.shown("tipoFracao2")) << c.name;
        EXPECT_EQ(!pupil.shown("tipoFracao2.marcadorN"), c.markerHidden) << c.name;
    }
}

// The steps come back to page 1 several times, by back and by the summary button. If each entry
// wired the keys again, one press of 4 would type it more than once.
TEST(AnswerChecks, TheKeypadIsWiredOnceHoweverOftenPageOneIsEntered) {
    Pupil pupil;
    pupil.follow({"avancarResumo", "av", "re", "quadroResumoVBT", "avancarResumo", "page:12", "quadroResumoVBT",
                  "avancarResumo", "av", "re"});
    pupil.goTo(38);
    pupil.tap("tipoFracao2.numtxt");
    pupil.type("4");
    EXPECT_EQ(pupil.boxText(), "4");
    pupil.press("tecladoVirtual.btback");
    EXPECT_EQ(pupil.boxText(), "");
}

TEST(AnswerChecks, TheLessonsKeypadIsNotTheShellsAndStaysOpenAcrossTheMenu) {
    Pupil pupil;
    pupil.goTo(50);
    pupil.tap("tipoFracao2.numtxt");
    pupil.type("5");
    // The two keypads have the same name and differ only by path: the lessons' one lies under
    // "recorda", the shell's at the top level.
    EXPECT_FALSE(pupil.app.sheet().globalBoxText().has_value()) << "the shell's selector is untouched";
    EXPECT_FALSE(pupil.app.at("tecladoVirtual").visible()) << "the shell's keypad stays hidden";
    // The lesson is left with its keypad open and one 5 in the box. Both must survive the menu, so
    // the second 5 joins the first and gives 55.
    pupil.tap("retmenu");
    pupil.app.advance(3);
    pupil.app.enter("nivel0");
    EXPECT_TRUE(pupil.shown("tecladoVirtual"));
    pupil.type("5");
    EXPECT_EQ(pupil.boxText(), "55");
}
