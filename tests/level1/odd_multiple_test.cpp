/*
 * Checks the exercise that asks for the greatest odd multiple of both 3 and 5 not above N. The
 * plain functions come first, held against a search and against literal texts; then frame 11 of
 * the sheet is driven by clicks and keypad. On the sheet the expected answer is worked out afresh
 * from the N on show, so the tests hold for whatever number the seed draws.
 */
#include <gtest/gtest.h>

#include "level1/odd_multiple.h"
#include "level1_support.h"

using level1::panelFields;

TEST(OddMultiple, TheAnswerAgainstAPlainSearch) {
    for (int n = 90; n <= 200; ++n) {
        // The last hit wins as m rises, so r ends as the greatest match: 105 for n = 120, since
        // 120 itself is even. From 90 upwards 75 is always found, so r does not stay 0.
        int r = 0;
        for (int m = 1; m <= n; ++m)
            if (m % 3 == 0 && m % 5 == 0 && m % 2 == 1) r = m;
        ASSERT_EQ(level1::oddMultipleAnswer(n), r) << n;
        // The list runs down from the last number ending in 5 to just above R.
        auto list = level1::passedOver(n);
        int l = level1::lastEndingIn5(n);
        ASSERT_EQ(l % 10, 5);
        ASSERT_LE(n - l, 9);
        // A step of 10 shifts the remainder by 3, so of three successive numbers ending in 5 one
        // is a multiple of 3 and at most two are passed over.
        ASSERT_LE(list.size(), 2u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i], l - 10 * int(i));
            ASSERT_NE(list[i] % 3, 0);
        }
        // For n = 104, l is 95 and the list is 95, 85, which gives 95 - 20 = 75.
        ASSERT_EQ(r, l - 10 * int(list.size())) << n;
    }
}

TEST(OddMultiple, ThePanelForTheExampleNumbers) {
    // With nothing passed over the conclusion moves up to t8 and t9 stays empty. Field t7 is at
    // index 6, and so on.
    struct Case {
        int n;
        std::string t7, t8, t9;
    } cases[] = {
        {105, "105, 95, 85, 75,...", level1::conclusionLine(105), ""},
        {120, "115, 105, 95, 85,...", " :: 115 não é múltiplo de 3;", level1::conclusionLine(105)},
        {95, "95, 85, 75, 65,...", " :: 95, 85 não são múltiplos de 3;", level1::conclusionLine(75)},
        {104, "95, 85, 75, 65,...", " :: 95, 85 não são múltiplos de 3;", level1::conclusionLine(75)},
        {195, "195, 185, 175, 165,...", level1::conclusionLine(195), ""},
    };
    for (const auto& c : cases) {
        auto t = panelFields(c.n);
        EXPECT_EQ(t[6], c.t7) << c.n;
        EXPECT_EQ(t[7], c.t8) << c.n;
        EXPECT_EQ(t[8], c.t9) << c.n;
    }
    auto t = panelFields(137);
    EXPECT_EQ(t[0], "136, …");  // N − 1, with the punctuation that follows it
    EXPECT_EQ(t[1], "135.");     // the greatest multiple of 5 not above N
    EXPECT_EQ(t[3], "135.");     // the greatest multiple of 3 not above N
    EXPECT_EQ(t[2], "137");
    EXPECT_EQ(t[4], "137:");
    EXPECT_EQ(t[5], "137,");
    // At 137 the multiples of 5 and of 3 coincide in 135; 100 shows that this field follows 3.
    EXPECT_EQ(panelFields(100)[3], "99.");
}

TEST(OddMultiple, TheConclusionGivesBothReasons) {
    EXPECT_EQ(level1::conclusionLine(135),
              " :: 135 é múltiplo de 3 (porque 135= 45 × 3 ou, pelo critério de divisibilidade por 3, porque a "
              "soma dos algarismos, 1 + 3 + 5 = 9, é múltiplo de 3).");
    std::string line = level1::conclusionLine(105);
    EXPECT_NE(line.find("105= 35 × 3"), std::string::npos);
    EXPECT_NE(line.find("1 + 0 + 5 = 6"), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 2), ").");
}

namespace {

struct OddMultipleExercise : level1test::SheetOn {
    // stoi stops at the full stop written after the number.
    int n() { return std::stoi(text("txte11")); }
    std::string answer() { return std::to_string(level1::oddMultipleAnswer(n())); }
};

}  // namespace

TEST_F(OddMultipleExercise, ARightAnswerAfterAWrongOneOpensTheExplanation) {
    open(11, 3);
    EXPECT_EQ(text("txte11"), std::to_string(n()) + ".");
    EXPECT_GE(n(), 90);
    EXPECT_LE(n(), 200);
    EXPECT_FALSE(shown("verPR11"));
    EXPECT_EQ(node("bola1Dificuldade2").alpha(), 1);
    // Still an odd multiple of 15, so wrong only because it is not the greatest.
    type("txt11", std::to_string(std::stoi(answer()) - 30));
    click("btver11");
    EXPECT_TRUE(shown("errado11"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    EXPECT_FALSE(shown("verPR11"));
    // type() does not empty the box, so the wrong digits go first.
    field("txt11").setText("");
    type("txt11", answer());
    click("btver11");
    EXPECT_TRUE(shown("certo11"));
    EXPECT_FALSE(shown("errado11"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_TRUE(shown("verPR11"));
    for (int round = 0; round < 2; ++round) {
        click("verPR11");
        EXPECT_TRUE(shown("PR11"));
        EXPECT_EQ(text("PR11.t3"), std::to_string(n()));
        click("PR11.botaoClose");
        EXPECT_FALSE(shown("PR11"));
    }
    // Escape closes it too, and leaves the pupil on the exercise.
    click("verPR11");
    app.advance(0);
    EXPECT_EQ(app.stage().input().focus(), &node("PR11.botaoClose")) << "the panel took the focus";
    EXPECT_TRUE(app.stage().keyDown(stage::Key::Escape));
    EXPECT_FALSE(shown("PR11"));
    EXPECT_TRUE(sheet().onStage());
    EXPECT_EQ(sheet().currentFrame(), 11);
}

TEST_F(OddMultipleExercise, TheCorrectionWritesTheAnswerAndReportsWrong) {
    open(11, 4);
    // The sounds and wrong reports of these three checks are set aside, so what follows belongs to
    // the correction alone.
    for (int check = 0; check < 3; ++check) click("btver11");
    sounds();
    int wrongBefore = reports() - rightReports();
    click("btcor11");
    EXPECT_EQ(text("txt11"), answer());
    EXPECT_FALSE(field("txt11").mouseEnabled());
    EXPECT_TRUE(shown("verPR11"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    EXPECT_EQ(reports() - rightReports(), wrongBefore + 1);
    EXPECT_FALSE(on("btver11"));
    EXPECT_FALSE(on("btcor11"));
}
