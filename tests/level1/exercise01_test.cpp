/*
 * Tests the relation exercise at two levels: the row draw by itself over many draws, and the six
 * rows played on the sheet in a running app. The fixture enters level 1, reads the numbers back
 * from the text fields and works out the right combo entry with rightPosition, so no test depends
 * on particular numbers. A test then fills the combos through answer(), presses btver or btcor,
 * and looks at the marks, the sounds and the shell's totals. Sounds are handed over by takePlayed,
 * so each test takes them at the point from which it wants to count.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/text.h"
#include "level1/exercise01.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"
#include "support/harness.h"

using level1::drawRelationRow;
using level1::rightPosition;

TEST(RelationRow, DrawsADivisorAndWritesTheWorkedLine) {
    common::Random random(17);
    int divisorLeft = 0;
    const int draws = 20000;
    const std::regex division(R"((\d+) : (\d+) = (\d+))"), product("(\\d+) = (\\d+) \u00D7 (\\d+)");
    for (int i = 0; i < draws; ++i) {
        auto row = drawRelationRow(random);
        std::smatch m;
        // All three conditions are needed to count a row as divisor on the left. A row 6, 24 with
        // any line but a division falls to the other branch and fails there.
        if (row.right % row.left == 0 && row.left != row.right && std::regex_match(row.resolution, m, division)) {
            // divisor on the left: "m : d = q"
            ++divisorLeft;
            ASSERT_EQ(std::stoi(m[1]), row.right);
            ASSERT_EQ(std::stoi(m[2]), row.left);
            ASSERT_EQ(std::stoi(m[3]) * row.left, row.right);
        } else {
            ASSERT_TRUE(std::regex_match(row.resolution, m, product)) << row.resolution;
            // multiple on the left: "m = q × d"
            ASSERT_EQ(std::stoi(m[1]), row.left);
            ASSERT_EQ(std::stoi(m[3]), row.right);
            ASSERT_EQ(std::stoi(m[2]) * row.right, row.left);
        }
        // Whichever side it stands on, the divisor is 2 to 200 and the multiple at most 400. Equal
        // numbers are ruled out, so the quotient is at least 2.
        int m0 = std::max(row.left, row.right), d = std::min(row.left, row.right);
        ASSERT_EQ(m0 % d, 0);
        ASSERT_NE(m0, d);
        ASSERT_GE(d, 2);
        ASSERT_LE(d, 200);
        ASSERT_LE(m0, 400);
        ASSERT_GE(m0 / d, 2);
    }
    // The share must lie between 0.435 and 0.465, that is 8700 to 9300 of the 20000 draws. The
    // margin is about four standard deviations, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(double(divisorLeft) / draws, 9.0 / 20, 0.015);
}

// Position 1 says that the left number divides the right one, 2 that it is a multiple of it, and
// −1 that neither holds.
TEST(RelationRow, TheRightComboPosition) {
    EXPECT_EQ(rightPosition(6, 24), 1);
    EXPECT_EQ(rightPosition(24, 6), 2);
    EXPECT_EQ(rightPosition(7, 9), -1);
}

namespace {

struct ExerciseOne : ::testing::Test {
    support::Harness app{21};
    void SetUp() override {
        ASSERT_TRUE(app.started);
        app.toMenu();
        app.enter("nivel1");
        // Drops the sounds made on the way in, so that a test hears just its own.
        app.sound.takePlayed();
    }
    int number(int i) { return common::readInt(app.at<stage::TextField>("qN1.n" + std::to_string(i))); }
    stage::ComboBox& combo(int row) { return app.at<stage::ComboBox>("qN1.cmb" + std::to_string(row)); }
    /// Chooses for each row: 'r' right, 'w' wrong, '0' no choice, '3' the second "multiple" entry where it is right.
    void answer(const std::string& rows) {
        for (int k = 1; k <= 6; ++k) {
            int right = rightPosition(number(2 * k - 1), number(2 * k));
            // For a row 24, 6 the right entry is 2: 'r' picks 2, '3' picks 3 and 'w' picks 1. For
            // 6, 24 it is 1, where '3' falls back to 1 and 'w' picks 2.
            int pick = rows[std::size_t(k - 1)] == 'r' ? right
                       : rows[std::size_t(k - 1)] == '3' ? (right == 2 ? 3 : 1)
                       : rows[std::size_t(k - 1)] == '0' ? 0
                                                         : (right == 1 ? 2 : 1);
            // Skips rows that already show the pick and rows locked by a check, so answer() can be
            // called again: "rrrrrr" after "rw0rrr" touches just rows 2 and 3.
            if (combo(k).selectedIndex() != pick && combo(k).mouseEnabled()) choose(k, pick);
        }
    }
    // Opens the list with a click first, then taps the middle of the entry that revealRow brings
    // into view.
    void choose(int row, int index) {
        app.click("qN1.cmb" + std::to_string(row));
        auto r = combo(row).revealRow(index).centre();
        app.tap(r, false);
    }
    bool shown(const std::string& name) { return app.at("qN1." + name).visible(); }
};

}  // namespace

TEST_F(ExerciseOne, GeneratedAfresh) {
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(combo(k).selectedIndex(), 0);
        EXPECT_FALSE(shown("certo" + std::to_string(k)));
        EXPECT_FALSE(shown("xis" + std::to_string(k)));
        // A fresh row must hold a divisor and a multiple; −1 would leave it without a right
        // answer.
        EXPECT_NE(rightPosition(number(2 * k - 1), number(2 * k)), -1);
    }
    EXPECT_FALSE(shown("propReso1"));
    EXPECT_EQ(app.at("qN1.btver").alpha(), 1);
    EXPECT_EQ(app.at("qN1.btcor").alpha(), 0.3);
    EXPECT_FALSE(app.at("qN1.btcor").mouseEnabled());
    EXPECT_EQ(app.at("qN1.bola1Dificuldade2").alpha(), 0.3);
}

// Rows 4 and 6 try the second "multiple" entry, which counts as right too. The six rows together
// give one sound and one point.
TEST_F(ExerciseOne, AllRightAtTheFirstCheck) {
    answer("rrr3r3");
    app.click("qN1.btver");
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(shown("certo" + std::to_string(k)));
    EXPECT_TRUE(shown("propReso1"));
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"certo"}));
    EXPECT_EQ(app.shell().fields().globalScore, 1);
    EXPECT_FALSE(app.at("qN1.btver").mouseEnabled());
    EXPECT_FALSE(app.at("qN1.btcor").mouseEnabled()) << "never available once right";
}

TEST_F(ExerciseOne, WrongAndEmptyRowsShowCrossesAndRightRowsLock) {
    answer("rw0rrr");
    app.click("qN1.btver");
    EXPECT_TRUE(shown("certo1"));
    EXPECT_TRUE(shown("xis2"));
    EXPECT_TRUE(shown("xis3")) << "no choice is wrong";
    EXPECT_FALSE(combo(1).mouseEnabled()) << "a right row is locked";
    EXPECT_TRUE(combo(2).mouseEnabled());
    EXPECT_FALSE(shown("propReso1"));
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"wrong"}));
    // Mending the wrong rows: the crosses go, the rows lock, "+".
    answer("rrrrrr");
    app.click("qN1.btver");
    EXPECT_FALSE(shown("xis2"));
    EXPECT_TRUE(shown("certo2"));
    EXPECT_TRUE(shown("propReso1"));
    EXPECT_EQ(app.shell().fields().globalScore, 1);
    // Both checks were reported, the first as wrong and the second as right.
    EXPECT_EQ(app.shell().fields().globalTotal, 2);
}

TEST_F(ExerciseOne, TheCorrectButtonComesAtTheThirdCheckAndReportsWrong) {
    answer("wwwwww");
    for (int check = 1; check <= 3; ++check) {
        EXPECT_FALSE(app.at("qN1.btcor").mouseEnabled()) << "before check " << check;
        app.click("qN1.btver");
    }
    EXPECT_TRUE(app.at("qN1.btcor").mouseEnabled());
    EXPECT_EQ(app.at("qN1.btcor").alpha(), 1);
    // Clears the sounds of the three failed checks, so that the one heard below belongs to the
    // correction.
    app.sound.takePlayed();
    app.click("qN1.btcor");
    EXPECT_TRUE(shown("propReso1"));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(shown("xis" + std::to_string(k)));
        EXPECT_FALSE(shown("certo" + std::to_string(k)));
        EXPECT_EQ(combo(k).selectedIndex(), rightPosition(number(2 * k - 1), number(2 * k)));
    }
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"wrong"}));
    // Three checks and the correction, each reported once.
    EXPECT_EQ(app.shell().fields().globalTotal, 4);
    EXPECT_FALSE(app.at("qN1.btver").mouseEnabled());
    EXPECT_FALSE(app.at("qN1.btcor").mouseEnabled());
}

TEST_F(ExerciseOne, TheResolutionLinesMatchTheRows) {
    for (int k = 1; k <= 6; ++k) {
        int a = number(2 * k - 1), b = number(2 * k);
        std::string line = app.at<stage::TextField>("qN1.propReso1.presolution1" + std::to_string(k)).text();
        if (rightPosition(a, b) == 1)
            EXPECT_EQ(line, std::to_string(b) + " : " + std::to_string(a) + " = " + std::to_string(b / a));
        else
            EXPECT_EQ(line, std::to_string(a) + " = " + std::to_string(a / b) + " \u00D7 " + std::to_string(b));
    }
}

// The cross at row 2 is the telling sign: a newly generated exercise starts with its crosses
// hidden, so one still showing means that the answers survived as well as the numbers.
TEST_F(ExerciseOne, ReenteringLevelOneOnFrameOneKeepsTheExercise) {
    answer("rwrwrw");
    app.click("qN1.btver");
    std::string n1 = app.at<stage::TextField>("qN1.n1").text();
    app.click("retmenu");
    app.advance(3);
    app.enter("nivel1");
    EXPECT_EQ(app.at<stage::TextField>("qN1.n1").text(), n1);
    EXPECT_TRUE(shown("xis2"));
}
