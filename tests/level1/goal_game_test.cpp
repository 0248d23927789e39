/*
 * Tests the goal exercise from its option maker to the timed animation on the sheet. The first
 * tests call goalOptions and sortAsText directly; the others open frame 6, find the right and
 * wrong options from the numbers shown, click one and advance the clock in steps to inspect the
 * ball, the goal and the signs. Times add up from the click, so changing one advance shifts the
 * checks after it. Positions are measured from the campo anchor, and the final ones are compared
 * exactly because a finished flight must end on its aim.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "level1/goal_game.h"
#include "level1_support.h"

using level1::Exercise06;

TEST(GoalOptions, ExactlyOneMultipleAndTheRestBetweenTwoMultiples) {
    common::Random random(61);
    // With n = 6, the number just above the multiple must be able to turn up as a wrong option:
    // for k = 7 that is 43 beside 42.
    bool sawSixPlusOne = false;
    for (int i = 0; i < 20000; ++i) {
        int n = random.number(6, 60), k = random.number(2, 20);
        auto options = level1::goalOptions(random, n, k);
        int multiples = 0;
        for (int v : options) {
            if (v % n == 0) {
                ++multiples;
                // The multiple has to be k · n itself, not some other multiple of n.
                ASSERT_EQ(v, k * n);
            }
        }
        ASSERT_EQ(multiples, 1) << n << " " << k;
        ASSERT_EQ(std::set<int>(options.begin(), options.end()).size(), 4u);
        // The order is that of the written digits, so "105" stands before "98". Strictly rising
        // text also rules out two equal options.
        for (std::size_t j = 1; j < 4; ++j) ASSERT_LT(std::to_string(options[j - 1]), std::to_string(options[j]));
        if (n == 6)
            for (int v : options) sawSixPlusOne = sawSixPlusOne || v == k * 6 + 1;
    }
    EXPECT_TRUE(sawSixPlusOne);
}

TEST(GoalOptions, TextOrderIsNotValueOrder) {
    std::array<int, 4> options{98, 215, 110, 105};  // n = 15, k = 7
    // 98 goes last because '9' is greater than '1' and '2', and 105 comes before 110 at the second
    // digit.
    level1::sortAsText(options);
    EXPECT_EQ(options, (std::array<int, 4>{105, 110, 215, 98}));
}

namespace {

struct GoalGame : level1test::SheetOn {
    stage::Point origin() { return sheet().anchor("campo"); }
    // Replaces the whole statement by the captured number. If the wording did not match, the text
    // would stay as it is and stoi would throw, so a changed sentence shows up at once.
    int n() { return std::stoi(std::regex_replace(text("enunciadoTXT"), std::regex(R"(.*múltiplo de (\d+)\.)"), "$1")); }
    int value(int option) { return std::stoi(text("txt60" + std::to_string(option))); }
    // Gives the option's number from 1 to 4, not its value; 0 means that no option is a multiple.
    int rightOption() {
        for (int i = 1; i <= 4; ++i)
            if (value(i) % n() == 0) return i;
        return 0;
    }
    std::vector<int> wrongOptions() {
        std::vector<int> out;
        for (int i = 1; i <= 4; ++i)
            if (value(i) % n() != 0) out.push_back(i);
        return out;
    }
    stage::Node& ball() { return node("bolaC"); }
    // The penalty spot is stored relative to the field, so the anchor is added to compare it with
    // the ball's own coordinates.
    stage::Point spot() { return {origin().x + Exercise06::penaltySpot.x, origin().y + Exercise06::penaltySpot.y}; }
};

}  // namespace

TEST_F(GoalGame, GeneratedWithTheBallOnTheSpotAndFourOptions) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        open(6, seed);
        EXPECT_EQ(text("enunciadoTXT"),
                  "Tenta marcar golo. Para conseguires marcar, tens de escolher a resposta certa. "
                  "Escolhe o número que é múltiplo de " + std::to_string(n()) + ".");
        EXPECT_NE(rightOption(), 0);
        EXPECT_EQ(wrongOptions().size(), 3u);
        auto& target = node("golo");
        EXPECT_TRUE(target.visible());
        // The target must stay inside the goal mouth: 131 to 329 across and 100 to 219 down from
        // the anchor.
        EXPECT_GE(target.x() - origin().x, 131);
        EXPECT_LE(target.x() - origin().x, 329);
        EXPECT_GE(target.y() - origin().y, 100);
        EXPECT_LE(target.y() - origin().y, 219);
        EXPECT_EQ(ball().x(), spot().x);
        EXPECT_EQ(ball().y(), spot().y);
        EXPECT_EQ(ball().scaleX(), 1);
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(on("bt" + std::to_string(i)));
        for (int i = 1; i <= 13; ++i) EXPECT_FALSE(shown("goloanim" + std::to_string(i)));
        EXPECT_FALSE(shown("goloposte1"));
        EXPECT_EQ(node("bola1Dificuldade2").alpha(), 0.3);
    }
}

// Follows one miss along a single clock, with checks at 1.5, 1.65, 2.65, 3.55 and 4.55 s after the
// click.
TEST_F(GoalGame, AMissHitsTheFrameAndTheBallComesBack) {
    open(6, 7);
    int miss = wrongOptions()[0];
    click("bt" + std::to_string(miss));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    EXPECT_FALSE(on("bt" + std::to_string(miss)));
    EXPECT_EQ(node("txt60" + std::to_string(miss)).alpha(), 0.3);
    auto& sign = node("goloposte1");
    EXPECT_TRUE(sign.visible());
    // The sign is made visible at the click but stays fully transparent until its fade begins.
    EXPECT_EQ(sign.alpha(), 0);

    app.advance(1.5);  // at the post or the crossbar
    double x = ball().x() - origin().x, y = ball().y() - origin().y;
    // A post fixes x at 59 or 359 and leaves y free within the goal's height; the crossbar fixes y
    // at 71 and leaves x free.
    bool post = (x == 59 || x == 359) && y >= 58 && y <= 222;
    bool crossbar = y == 71 && x >= 99 && x <= 359;
    EXPECT_TRUE(post || crossbar) << x << ", " << y;
    EXPECT_DOUBLE_EQ(ball().scaleX(), 0.8);
    auto& goal = node("baliza");
    // Kept before the shaking starts, to prove that the goal returns to exactly this place.
    stage::Point home{goal.x(), goal.y()};
    app.advance(0.15);  // shaking and flashing white
    EXPECT_NE(goal.x(), home.x);
    EXPECT_GT(goal.tint().amount, 0);
    EXPECT_EQ(goal.tint().color, 0xFFFFFFu);
    app.advance(1.0);  // sign at full opacity after 1.25 + 1.25 s
    EXPECT_EQ(goal.x(), home.x);
    EXPECT_EQ(goal.y(), home.y);
    EXPECT_EQ(sign.alpha(), 1);
    app.advance(0.9);  // back on the spot, still small
    EXPECT_EQ(ball().x(), spot().x);
    EXPECT_EQ(ball().y(), spot().y);
    EXPECT_DOUBLE_EQ(ball().scaleX(), 0.8);
    app.advance(1.0);
    EXPECT_FALSE(sign.visible()) << "faded out again and hidden";
    EXPECT_EQ(goal.tint().amount, 0);
}

TEST_F(GoalGame, ThreeMissesThenTheLastOptionScores) {
    open(6, 8);
    for (int miss : wrongOptions()) {
        click("bt" + std::to_string(miss));
        // Four seconds is past the ball's return to the spot, so each shot starts from there and
        // not in mid-flight.
        app.advance(4);
    }
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong", "wrong", "wrong"}));
    int right = rightOption();
    EXPECT_TRUE(on("bt" + std::to_string(right)));
    click("bt" + std::to_string(right));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_EQ(rightReports(), 1);
    EXPECT_EQ(reports(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(node("bt" + std::to_string(i)).mouseEnabled());
    EXPECT_EQ(node("txt60" + std::to_string(right)).alpha(), 1) << "the numbers of the options keep their look";
}

TEST_F(GoalGame, AGoalFliesIntoTheTargetAndCelebrates) {
    open(6, 9);
    auto& target = node("golo");
    // Read before the click, as the target is hidden later in the celebration.
    stage::Point aim{target.x(), target.y()};
    click("bt" + std::to_string(rightOption()));
    app.advance(1.5);
    EXPECT_EQ(ball().x(), aim.x);
    EXPECT_EQ(ball().y(), aim.y);
    EXPECT_DOUBLE_EQ(ball().scaleX(), 0.8);
    struct Piece {
        int piece;
        double shownAfter;  // fade start after the arrival
    } pieces[] = {{1, 0}, {2, 0.75}, {4, 1.2}, {7, 1.25}, {13, 1.5}};
    // At the arrival the pieces are all visible but transparent; they differ in when their fade
    // starts.
    for (const auto& p : pieces) {
        EXPECT_TRUE(shown("goloanim" + std::to_string(p.piece)));
        EXPECT_EQ(node("goloanim" + std::to_string(p.piece)).alpha(), 0);
    }
    // Stops 0.01 s short of piece 2's start at 0.75 s, while piece 1, which started at once, is
    // nearly opaque. The next step reaches 1 s, well into piece 2's fade.
    app.advance(0.74);
    EXPECT_EQ(node("goloanim2").alpha(), 0);
    EXPECT_GT(node("goloanim1").alpha(), 0.99);
    app.advance(0.26);
    EXPECT_GT(node("goloanim2").alpha(), 0);
    app.advance(1.0);  // 2 s after the arrival: the ball has dropped, the target is gone
    EXPECT_EQ(ball().x(), aim.x);
    EXPECT_EQ(ball().y(), origin().y + 201);
    EXPECT_FALSE(target.visible());
    EXPECT_TRUE(shown("goloanim13"));
    app.advance(0.51);  // piece 13 has finished: everything hidden
    for (int i = 1; i <= 13; ++i) EXPECT_FALSE(shown("goloanim" + std::to_string(i))) << i;
}

TEST_F(GoalGame, APickDuringAFlightStartsFromWhereTheBallIs) {
    open(6, 10);
    click("bt" + std::to_string(wrongOptions()[0]));
    app.advance(0.75);
    stage::Point midway{ball().x(), ball().y()};
    ASSERT_NE(midway.x, spot().x);
    stage::Point target{node("golo").x(), node("golo").y()};
    click("bt" + std::to_string(rightOption()));
    // After 0.01 s the ball may have moved slightly, hence the margin of 3. A flight restarted
    // from the spot would be far outside it.
    app.advance(0.01);
    EXPECT_NEAR(ball().x(), midway.x, 3);
    EXPECT_NEAR(ball().y(), midway.y, 3);
    // Together with the 0.01 s above this makes 1.5 s, a full flight counted from the second
    // click.
    app.advance(1.49);
    EXPECT_EQ(ball().x(), target.x);
    EXPECT_EQ(ball().y(), target.y);
    app.advance(3);
    EXPECT_EQ(ball().y(), origin().y + 201) << "the first flight's bounce back never ran";
    EXPECT_EQ(reports(), 2);
}

TEST_F(GoalGame, ANewExerciseOfTheSameTypePutsTheBallBackForGood) {
    open(6, 11);
    click("bt" + std::to_string(rightOption()));
    // Less than the 1.5 s of a flight, so the new exercise arrives while the ball is in the air
    // and the drop is still to come.
    app.advance(1.0);
    // Generates directly, without a change of frame, so the running animation has to be stopped by
    // the exercise itself.
    sheet().behaviour<level1::Sheet>()->exercise(6).generate();
    app.advance(4);
    EXPECT_EQ(ball().x(), spot().x);
    EXPECT_EQ(ball().y(), spot().y);
    EXPECT_TRUE(shown("golo")) << "the old goal's drop does not hide the new target";
}
