/*
 * Checks the exercise with eight numbered labels, of which the pupil marks those that divide a
 * given number. The draw is tested over many rounds for its mix of four divisors and four other
 * numbers. The fixture then reads the number and the labels from the sheet and works out for
 * itself which labels should be marked. A check counts the labels in the right state, so an
 * unmarked non-divisor scores as much as a marked divisor.
 */
#include <gtest/gtest.h>

#include <regex>

#include "level1/divisor_labels.h"
#include "level1_support.h"

TEST(LabelDraw, FourDivisorsAndFourOthersAscending) {
    common::Random random(71);
    bool sawOne = false, sawItself = false;
    for (int i = 0; i < 10000; ++i) {
        auto [v, labels] = level1::drawLabels(random);
        // 8 itself just suffices: 1, 2, 4, 8 divide it and 3, 5, 6, 7 do not.
        ASSERT_GE(v, 8) << "6 has only two numbers below it that do not divide it";
        ASSERT_LE(v, 400);
        ASSERT_TRUE(std::is_sorted(labels.begin(), labels.end()));
        int divisors = 0, nonDivisorsSeen = 0;
        for (int n : labels) {
            // Must come before the remainder below, which a label of zero would make undefined.
            ASSERT_GE(n, 1);
            ASSERT_LE(n, v);
            if (v % n == 0) {
                ++divisors;
                continue;
            }
            ++nonDivisorsSeen;
            int below = 0;  // the non-divisors come from the first eight
            // Counts the non-divisors smaller than n. For 20 the first eight are 3, 6, 7, 8, 9,
            // 11, 12, 13, so 14 would have eight below it and fail.
            for (int m = 1; m < n; ++m) below += v % m != 0;
            ASSERT_LT(below, 8) << v << " " << n;
        }
        ASSERT_EQ(divisors, 4);
        ASSERT_EQ(nonDivisorsSeen, 4);
        // In ascending order 1 can stand just at the front and v just at the back.
        sawOne = sawOne || labels[0] == 1;
        sawItself = sawItself || labels[7] == v;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawItself);
}

namespace {

struct Labels : level1test::SheetOn {
    int v() { return std::stoi(std::regex_replace(text("enunciadoTXT"), std::regex(R"(.*divisor de (\d+)\.)"), "$1")); }
    int number(int i) { return std::stoi(text("nD7" + std::to_string(i))); }
    bool divides(int i) { return v() % number(i) == 0; }
    void mark(int i) { click("bt7" + std::to_string(i)); }
};

}  // namespace

TEST_F(Labels, ACheckWithNothingMarkedCountsTheFourOthersRight) {
    open(7, 3);
    EXPECT_EQ(text("enunciadoTXT"),
              "Escolhe todas as etiquetas que apresentam um número que é divisor de " + std::to_string(v()) + ".");
    EXPECT_EQ(node("bola1Dificuldade2").alpha(), v() > 100 ? 1 : 0.3);
    click("btver7");
    // The four non-divisors are rightly unmarked and the four divisors wrongly so, which makes 4
    // of 8.
    EXPECT_EQ(text("msgT07"), "Tenta outra vez. Acertaste em 4.");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
}

TEST_F(Labels, MarksToggleAndTheCountFollowsThem) {
    open(7, 4);
    int divisorLabel = 0, otherLabel = 0;
    // Keeps the last label of each kind; the draw ensures that both kinds exist.
    for (int i = 1; i <= 8; ++i) (divides(i) ? divisorLabel : otherLabel) = i;
    mark(divisorLabel);
    mark(otherLabel);
    EXPECT_TRUE(shown("assSeta" + std::to_string(divisorLabel)));
    click("btver7");
    EXPECT_EQ(text("msgT07"), "Tenta outra vez. Acertaste em 4.");  // one more right, one more wrong
    mark(otherLabel);
    EXPECT_FALSE(shown("assSeta" + std::to_string(otherLabel)));
    EXPECT_EQ(text("msgT07"), "") << "a click on a label clears the message";
    click("btver7");
    EXPECT_EQ(text("msgT07"), "Tenta outra vez. Acertaste em 5.");
}

TEST_F(Labels, ARightCheckLetsTheDivisorsStandOut) {
    open(7, 5);
    for (int i = 1; i <= 8; ++i)
        if (divides(i)) mark(i);
    click("btver7");
    EXPECT_EQ(text("msgT07"), "Parabéns! Estás no bom caminho...");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    for (int i = 1; i <= 8; ++i) {
        std::string k = std::to_string(i);
        // All eight buttons are dimmed alike; the divisors stand out because their numbers stay at
        // full opacity.
        EXPECT_EQ(node("bt7" + k).alpha(), 0.3);
        EXPECT_FALSE(node("bt7" + k).handCursor());
        EXPECT_EQ(node("nD7" + k).alpha(), divides(i) ? 1 : 0.3) << i;
    }
    EXPECT_FALSE(on("btver7"));
    mark(1);  // still toggles, but nothing is judged any more
    // A divisor was marked before, so the click unmarks it; another number was unmarked and gets
    // marked.
    EXPECT_EQ(shown("assSeta1"), !divides(1));
}

TEST_F(Labels, TheCorrectionMarksExactlyTheDivisorsAndReportsNothing) {
    open(7, 6);
    for (int check = 0; check < 3; ++check) click("btver7");
    int before = reports();
    click("btcor7");
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(shown("assSeta" + std::to_string(i)), divides(i)) << i;
        EXPECT_EQ(node("nD7" + std::to_string(i)).alpha(), divides(i) ? 1 : 0.3);
    }
    EXPECT_EQ(text("msgT07"), "Tenta outra vez. Acertaste em 4.") << "the message stays";
    EXPECT_EQ(reports(), before);
    EXPECT_FALSE(on("btver7"));
    EXPECT_FALSE(on("btcor7"));
}

TEST_F(Labels, ANewExerciseBringsTheLabelsBack) {
    open(7, 7);
    click("btver7");
    click("btver7");
    click("btver7");
    click("btcor7");
    // Generates again on the same sheet, so anything left over from the checks or the correction
    // would still show.
    sheet().behaviour<level1::Sheet>()->exercise(7).generate();
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FALSE(shown("assSeta" + std::to_string(i)));
        EXPECT_EQ(node("bt7" + std::to_string(i)).alpha(), 1);
        EXPECT_TRUE(node("bt7" + std::to_string(i)).handCursor());
    }
    EXPECT_EQ(text("msgT07"), "");
    EXPECT_TRUE(on("btver7"));
    EXPECT_FALSE(on("btcor7"));
}
