// The exercises' rules on their own: this program links the rules and the
// random source alone, no stage and no keypad, as the printed sheets do.
#include <gtest/gtest.h>

#include "level1/rules/divisor_labels.h"
#include "level1/rules/divisor_lists.h"
#include "level1/rules/goal_game.h"
#include "level1/rules/relation_rows.h"
#include "level1/rules/worm_number.h"

namespace {

TEST(RelationChoice, EachPositionAgainstEachKindOfRow) {
    // Positions: 0 nothing chosen, 1 "is a divisor of", 2 "is a multiple
    // of", 3 "is divisible by".
    struct Case {
        // As 24 = 4 × 6, positions 2 and 3 are both right for 24 and 6. Neither of 7 and 9 divides
        // the other, so no position is right for them.
        int left, right, chosen;
        bool right_;
    } cases[] = {
        {24, 6, 2, true},  {24, 6, 3, true},  {24, 6, 1, false}, {24, 6, 0, false},
        {6, 24, 1, true},  {6, 24, 2, false}, {6, 24, 3, false}, {6, 24, 0, false},
        {7, 9, 1, false},  {7, 9, 2, false},  {7, 9, 3, false},  {7, 9, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level1::rightChoice(c.left, c.right, c.chosen), c.right_)
            << c.left << " and " << c.right << ", position " << c.chosen;
    // Where two positions are right, the correction settles on 2.
    EXPECT_EQ(level1::correctedPosition(24, 6), 2);
    EXPECT_EQ(level1::correctedPosition(6, 24), 1);
}

TEST(WormRow, RightOnlyForTheExtremeTheTaskAsksFor) {
    level1::Digits digits{1, 0, 2, 5};
    // The smallest ordering is 0125, read as 125: a zero in front is allowed.
    auto extremes = level1::extremesOf(digits, 5);
    ASSERT_EQ(extremes.maior, 5210);
    ASSERT_EQ(extremes.menor, 125);
    // Both numbers are divisible by 5, so divisibility alone does not make a row right.
    EXPECT_TRUE(level1::rightRow({true, 5}, extremes, 5210));
    EXPECT_FALSE(level1::rightRow({true, 5}, extremes, 125));
    EXPECT_TRUE(level1::rightRow({false, 5}, extremes, 125));
    EXPECT_FALSE(level1::rightRow({false, 5}, extremes, 5210));
}

TEST(WalkAnswers, TheFourBoxesAsTheCorrectionWritesThem) {
    // The third box holds the common divisors, which are the divisors of the fourth, 12, the
    // greatest of them.
    auto answers = level1::walkAnswers(24, 36);
    EXPECT_EQ(answers[0], "1,2,3,4,6,8,12,24");
    EXPECT_EQ(answers[1], "1,2,3,4,6,9,12,18,36");
    EXPECT_EQ(answers[2], "1,2,3,4,6,12");
    EXPECT_EQ(answers[3], "12");
    EXPECT_EQ(level1::divisorList(12), "1,2,3,4,6,12");
}

TEST(GoalAndLabels, ChecksThatNeverDivideByZero) {
    EXPECT_TRUE(level1::scores(36, 6));
    EXPECT_FALSE(level1::scores(37, 6));
    // A remainder by zero is undefined in C++, so a zero divisor has to be answered with false
    // before any division.
    EXPECT_FALSE(level1::scores(36, 0));
    EXPECT_TRUE(level1::divides(4, 12));
    EXPECT_FALSE(level1::divides(5, 12));
    EXPECT_FALSE(level1::divides(0, 12)) << "a label that reads as 0 is no divisor";
    level1::GoalDraw draw;
    draw.n = 7;
    draw.k = 12;
    // The factor k is written before n, whatever order they were set in.
    EXPECT_EQ(level1::goalProduct(draw), "84 = 12 \u00D7 7");
}

}  // namespace
