// What the pupil reads of the score: the bar's count and the summary of a
// visit to an activity on the way back to the menu.
#include <gtest/gtest.h>

#include "shell/score_texts.h"
#include "stage/text_field.h"
#include "support/harness.h"

TEST(ScoreTexts, TheCountAndTheSummaryInWordsAPupilReads) {
    EXPECT_EQ(shell::countText(0, 0), "0 / 0");
    EXPECT_EQ(shell::countText(9, 12), "9 / 12");
    struct Case {
        int answers, right;
        const char* text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "Desta vez: 1 resposta, 0 certas. Bom trabalho!"},
        {1, 1, "Desta vez: 1 resposta, 1 certa. Bom trabalho!"},
        {12, 9, "Desta vez: 12 respostas, 9 certas. Bom trabalho!"},
        {-3, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::visitSummary(c.answers, c.right), c.text) << c.answers << " " << c.right;
}

TEST(VisitSummary, BackOnTheMenuItSaysWhatTheVisitCountedAndGoesAway) {
    support::Harness app;
    app.toMenu();
    auto& summary = app.at<stage::TextField>("resumoVisita");
    auto& count = app.at<stage::TextField>("liveIndicator.contagem");
    EXPECT_EQ(count.text(), "0 / 0");
    app.enter("nivel1");
    app.shell().reportAnswer(wire::level1Exercise(1), true);
    app.shell().reportAnswer(wire::level1Exercise(1), false);
    app.shell().reportAnswer(wire::level1Exercise(1), true);
    EXPECT_EQ(count.text(), "2 / 3") << "the bar counts in numbers";
    app.click("retmenu");
    app.advance(1);
    EXPECT_TRUE(summary.onStage());
    EXPECT_EQ(summary.text(), "Desta vez: 3 respostas, 2 certas. Bom trabalho!");
    app.advance(6);
    EXPECT_FALSE(summary.visible()) << "it goes by itself";

    // The next visit counts afresh, and a press closes it sooner.
    app.advance(2);
    app.enter("nivel3");
    app.shell().reportAnswer(wire::level1Exercise(1), false);
    app.click("retmenu");
    app.advance(1);
    EXPECT_EQ(summary.text(), "Desta vez: 1 resposta, 0 certas. Bom trabalho!");
    EXPECT_EQ(app.click("resumoVisita"), "resumoVisita");
    EXPECT_FALSE(summary.visible());

    // A visit without an answer says nothing.
    app.advance(2);
    app.enter("nivel1");
    app.click("retmenu");
    app.advance(1);
    EXPECT_FALSE(summary.visible());
}
