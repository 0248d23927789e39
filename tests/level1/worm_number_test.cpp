/*
 * Tests the exercise in which four worms carrying digits are dragged into a row to form the
 * greatest or smallest number divisible by 2, 5 or 10. The first half takes the rules one at a
 * time: statement, extremes, reading of the row, correction. The second half plays frame 2 with
 * drags and clicks. There the fixture finds the wanted order by itself from the statement's words
 * and the digits shown, and only the reading of the row leans on the tested code. Worm names count
 * from 1, whereas orders and places count from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "level1/worm_number.h"
#include "level1_support.h"

using namespace level1;

TEST(WormNumber, TheVariantsAndTheirStatements) {
    // Variants 5 to 8 all ask for divisibility by 10 but in two wordings, so the divisor alone
    // does not fix the statement.
    struct Case {
        int variant;
        bool greatest;
        int divisor;
        const char* size;
        const char* condition;
    } cases[] = {
        {1, true, 5, "MAIOR", "divisível por 5"},        {2, true, 2, "MAIOR", "divisível por 2"},
        {3, false, 5, "MENOR", "divisível por 5"},       {4, false, 2, "MENOR", "divisível por 2"},
        {5, true, 10, "MAIOR", "múltiplo de 10"},        {6, false, 10, "MENOR", "múltiplo de 10"},
        {7, true, 10, "MAIOR", "múltiplo de 2 e de 5"},  {8, false, 10, "MENOR", "múltiplo de 2 e de 5"},
    };
    const std::string zeroInFront = "\nA minhoca do 0 também pode ficar à frente: 0123 é o número 123.";
    for (const auto& c : cases) {
        WormTask task = wormTask(c.variant);
        EXPECT_EQ(task.greatest, c.greatest) << c.variant;
        EXPECT_EQ(task.divisor, c.divisor) << c.variant;
        // Two lines, and a third for the smallest number when it starts with
        // a 0: with 1, 2, 0, 5 for 5 and for 2 (0125, 0152), never for 10,
        // where the one 0 must stay in the units (1250).
        struct Digit {
            // The flags tell, for each divisor, whether the smallest ordering starts with 0. With
            // 0, 0, 1, 0 it does even for 10, as one zero can take the units while others stay in
            // front: 0010.
            Digits digits;
            bool zeroFirstFor5, zeroFirstFor2, zeroFirstFor10;
        };
        for (const Digit& d : {Digit{{1, 2, 3, 5}, false, false, false}, Digit{{1, 2, 0, 5}, true, true, false},
                               Digit{{0, 0, 1, 0}, true, true, true}}) {
            bool zeroFirst = c.divisor == 5 ? d.zeroFirstFor5 : c.divisor == 2 ? d.zeroFirstFor2 : d.zeroFirstFor10;
            std::string s = wormStatement(c.variant, d.digits);
            auto lines = std::count(s.begin(), s.end(), '\n') + 1;
            // The third line depends on both things: a task for the greatest number keeps two
            // lines even when the digits include a zero.
            EXPECT_EQ(lines, !c.greatest && zeroFirst ? 3 : 2) << s;
            EXPECT_EQ(s.find(zeroInFront) != std::string::npos, !c.greatest && zeroFirst) << s;
            EXPECT_NE(s.find(std::string(c.size) + " número possível que seja " + c.condition + "."),
                      std::string::npos) << s;
            EXPECT_NE(s.find("quatro minhocas"), std::string::npos);
        }
    }
}

TEST(WormNumber, TheExtremesCountOrderingsWithLeadingZeros) {
    // The divisor limits the last digit, and the rest is sorted around it. For 1, 2, 3, 4 and
    // divisor 2 the greatest ordering, 4321, is odd, so 4312 is the answer; for 9, 8, 6, 5 and
    // divisor 5 the 5 must come last, which gives 9865 and 6895.
    struct Case {
        Digits digits;
        int divisor, maior, menor;
    } cases[] = {
        {{1, 0, 0, 5}, 5, 5100, 15},     // 0, 0, 1, 5 is the smallest
        {{5, 0, 0, 0}, 5, 5000, 5},      // 0, 0, 0, 5
        {{1, 2, 3, 4}, 2, 4312, 1234},
        {{7, 0, 3, 5}, 10, 7530, 3570},  // only orderings ending in 0
        {{2, 2, 2, 2}, 2, 2222, 2222},
        {{9, 8, 6, 5}, 5, 9865, 6895},
    };
    for (const auto& c : cases) {
        auto e = extremesOf(c.digits, c.divisor);
        EXPECT_EQ(e.maior, c.maior) << c.digits[0] << c.digits[1] << c.digits[2] << c.digits[3];
        EXPECT_EQ(e.menor, c.menor) << c.digits[0] << c.digits[1] << c.digits[2] << c.digits[3];
    }
    // Orderings are of positions, not of values: swapping the two zeros of 0015 gives the same
    // number a second time.
    auto all = orderingsOf({1, 0, 0, 5});
    EXPECT_EQ(std::count(all.begin(), all.end(), 15), 2) << "equal digits make two orderings alike";
}

TEST(WormNumber, TheDigitsOnTheWormsForEachLayoutDraw) {
    Digits n{1, 2, 3, 4};
    // Each arrangement covers a band of r, and the cases test both ends: 0 to 19, 20 to 39, 40 to
    // 59, 60 to 79 and 80 to 100. The last band takes in 100 as well.
    struct Case {
        int r;
        Digits worms;
    } cases[] = {{0, {1, 2, 3, 4}},  {19, {1, 2, 3, 4}}, {20, {2, 1, 4, 3}}, {39, {2, 1, 4, 3}},
                 {40, {3, 1, 2, 4}}, {59, {3, 1, 2, 4}}, {60, {4, 3, 2, 1}}, {79, {4, 3, 2, 1}},
                 {80, {3, 2, 1, 4}}, {100, {3, 2, 1, 4}}};
    for (const auto& c : cases) EXPECT_EQ(wormDigits(n, c.r), c.worms) << c.r;
}

TEST(WormNumber, TheRowIsReadFromRightToLeft) {
    // Entry i of xs and entry i of digits belong to the same worm, so moving a worm changes its x
    // and not its place in the arrays. Of worms at an equal x only the one with the lowest index
    // is read. In the fourth case 2 stands at 115, 7 and 3 share 255 and 4 is at 535, which reads
    // 274.
    struct Case {
        std::array<double, 4> xs;
        Digits digits;
        int value;
    } cases[] = {
        {{115, 255, 395, 535}, {1, 2, 3, 4}, 1234},
        {{535, 395, 255, 115}, {1, 2, 3, 4}, 4321},
        {{115, 115, 395, 535}, {1, 2, 3, 4}, 134},   // two on one place: worm 1 is read, one digit fewer
        {{255, 115, 255, 535}, {7, 2, 3, 4}, 274},   // worm 1 before worm 3 at the same x
        {{300, 300, 300, 300}, {6, 2, 3, 4}, 6},
        {{40, 90, 600, 610}, {0, 0, 1, 5}, 15},     // anywhere in the garden: only the order counts
    };
    for (const auto& c : cases) EXPECT_EQ(readRow(c.xs, c.digits), c.value);
}

TEST(WormNumber, TheCorrectionTakesTheFirstFreeMatchingPlace) {
    // places[i] is the place worm i goes to. Worms are taken in order, and each gets the first
    // place not yet taken whose digit in the target matches its own. For worms 0, 5, 1, 0 and
    // target 5100 the first 0 takes place 2, the 5 place 0, the 1 place 1, and the last 0 is left
    // with place 3.
    struct Case {
        int variant;
        WormExtremes extremes;
        Digits worms;
        std::string target;
        std::array<int, 4> places;
    } cases[] = {
        {3, {5100, 15}, {1, 0, 0, 5}, "0015", {2, 0, 1, 3}},
        {3, {5000, 5}, {5, 0, 0, 0}, "0005", {3, 0, 1, 2}},
        {1, {5100, 15}, {0, 5, 1, 0}, "5100", {2, 0, 1, 3}},
        {2, {4312, 1234}, {4, 3, 2, 1}, "4312", {0, 1, 3, 2}},
    };
    for (const auto& c : cases) {
        // The target is text of four digits, so 15 becomes 0015 and the zeros get places too.
        EXPECT_EQ(correctionTarget(wormTask(c.variant), c.extremes), c.target);
        EXPECT_EQ(correctionPlaces(c.worms, c.target), c.places) << c.target;
    }
}

TEST(WormNumber, TheCorrectionSaysWhenZerosStandInFront) {
    // The wording follows the number of zeros needed to fill four digits: one for 125 gives the
    // singular, two for 15 and three for 5 give the plural.
    struct Case {
        int variant;
        WormExtremes extremes;
        std::string note;
    } cases[] = {
        {3, {5210, 125}, "A minhoca do 0 ficou à frente:\n0125 é o número 125."},
        {3, {5100, 15}, "As minhocas do 0 ficaram à frente:\n0015 é o número 15."},
        {3, {5000, 5}, "As minhocas do 0 ficaram à frente:\n0005 é o número 5."},
        {4, {4312, 1234}, ""},  // four digits: nothing to say
        {1, {5100, 15}, ""},    // the greatest number never starts with 0
    };
    for (const auto& c : cases) EXPECT_EQ(correctionNote(wormTask(c.variant), c.extremes), c.note) << c.variant;
}

namespace {

// The x of the four places, left to right; they all share rowY.
constexpr double placeX[] = {115, 255, 395, 535};
constexpr double rowY = 258;

struct WormExercise : level1test::SheetOn {
    Digits digits() {
        Digits d{};
        // Read from the worms themselves, so index 0 is the digit tart1 carries wherever it has
        // been dragged.
        for (int i = 0; i < 4; ++i) d[std::size_t(i)] = std::stoi(text("tart" + std::to_string(i + 1) + ".t"));
        return d;
    }
    std::string worm(int i) { return "tart" + std::to_string(i); }
    /// The worm order (worm indices 0-3, left to right) that the statement
    /// asks for, found by trying every order.
    std::array<int, 4> wantedOrder() {
        const std::string& s = text("enunciadoTXT");
        bool greatest = s.find("MAIOR") != std::string::npos;
        // The two wordings for 10 both use "múltiplo", while those for 5 and 2 say "divisível
        // por", so what is left after the first two tests is 2.
        int divisor = s.find("múltiplo") != std::string::npos ? 10 : s.find("por 5") != std::string::npos ? 5 : 2;
        Digits d = digits();
        std::array<int, 4> order{0, 1, 2, 3}, best{};
        // Both starting values lie outside what four digits can form, so the first divisible
        // ordering is taken.
        int bestValue = greatest ? -1 : 100000;
        // Starts from the sorted order 0, 1, 2, 3, which next_permutation needs to get through all
        // 24. Worm indices are permuted, not digits. As only a strictly better value replaces the
        // best, the earliest of several equal orders is kept.
        do {
            // Builds the number digit by digit: digits 5, 1, 0, 2 in the order 2, 1, 3, 0 give 0,
            // 1, 12, 125.
            int v = std::accumulate(order.begin(), order.end(), 0, [&](int acc, int w) { return acc * 10 + d[std::size_t(w)]; });
            if (v % divisor != 0) continue;
            if (greatest ? v > bestValue : v < bestValue) {
                bestValue = v;
                best = order;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        return best;
    }
    int rowValue() {
        std::array<double, 4> xs{};
        for (int i = 0; i < 4; ++i) xs[std::size_t(i)] = node(worm(i + 1)).x();
        return readRow(xs, digits());
    }
    void layRow(const std::array<int, 4>& order) {
        // The parking spots are at x 220, 340, 460 and 580, well above the row. With all four
        // worms out of the way, none is left on a place that another is about to take.
        for (int i = 1; i <= 4; ++i) drag(worm(i), 100.0 + 120 * i, 130);  // park them in the grass first
        // Released 12 to the right and 8 above the place, so the row comes right only if each worm
        // is drawn onto its place.
        for (int p = 0; p < 4; ++p) drag(worm(order[std::size_t(p)] + 1), placeX[p] + 12, rowY - 8);
    }
};

}  // namespace

TEST_F(WormExercise, GeneratedOnTheirPlacesWithTheDigitsOfADivisibleNumber) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        open(2, seed);
        const std::string& s = text("enunciadoTXT");
        int divisor = s.find("múltiplo") != std::string::npos ? 10 : s.find("por 5") != std::string::npos ? 5 : 2;
        Digits d = digits();
        // next_permutation stops at the last ordering, so it covers all of them only when it
        // begins with sorted digits.
        std::sort(d.begin(), d.end());
        bool someNumber = false;  // a four-digit ordering divisible by the divisor
        // Stricter than the exercise itself, which accepts a zero in front: some ordering must
        // work as an ordinary four-digit number.
        do someNumber = someNumber || (d[0] != 0 && (d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]) % divisor == 0);
        while (std::next_permutation(d.begin(), d.end()));
        EXPECT_TRUE(someNumber) << seed;
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(node(worm(i)).x(), placeX[i - 1]);
            EXPECT_EQ(node(worm(i)).y(), rowY);
            EXPECT_TRUE(node(worm(i)).mouseEnabled());
        }
        EXPECT_EQ(text("msgtart"), "");
        EXPECT_TRUE(on("btver2"));
        EXPECT_FALSE(on("btcor2"));
        EXPECT_EQ(node("bola1Dificuldade2").alpha(), 0.3);
    }
}

TEST_F(WormExercise, WhereADraggedWormComesToRest) {
    // The drags build on one another: each starts from where the one before left the worm.
    open(2, 3);
    drag(worm(2), 900, 300);  // off the garden: back to where the drag began
    EXPECT_EQ(node(worm(2)).x(), placeX[1]);
    EXPECT_EQ(node(worm(2)).y(), rowY);
    drag(worm(2), 330, 140);  // on the garden, on no place: stays where released
    // A worm left in the grass is compared within 1, whereas one drawn onto a place, or sent back
    // to it, must match exactly.
    EXPECT_NEAR(node(worm(2)).x(), 330, 1);
    EXPECT_NEAR(node(worm(2)).y(), 140, 1);
    drag(worm(2), 900, 300);  // its stored place is now the grass
    EXPECT_NEAR(node(worm(2)).x(), 330, 1);
    drag(worm(2), placeX[3] - 30, rowY + 20);  // near place 4: onto it
    EXPECT_EQ(node(worm(2)).x(), placeX[3]);
    EXPECT_EQ(node(worm(2)).y(), rowY);
    drag(worm(1), (placeX[0] + placeX[1]) / 2 - 10, rowY);  // over places 1 and 2: place 1 is tested first
    EXPECT_EQ(node(worm(1)).x(), placeX[0]);
}

TEST_F(WormExercise, TwoWormsOnOnePlaceReadOneDigitFewer) {
    open(2, 4);
    Digits d = digits();
    drag(worm(2), placeX[0], rowY);
    EXPECT_EQ(node(worm(2)).x(), node(worm(1)).x());
    // Worm 2 shares the place of worm 1 and drops out: digits 1, 2, 3, 4 would read 134.
    EXPECT_EQ(rowValue(), d[0] * 100 + d[2] * 10 + d[3]);
}

TEST_F(WormExercise, ARightRowReportsOnceAndEndsTheExercise) {
    open(2, 5);
    layRow(wantedOrder());
    click("btver2");
    EXPECT_EQ(text("msgtart"), "Muito bem.... conseguiste!!!");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    // The harness is new for each test, so this one report is the count since the start.
    EXPECT_EQ(rightReports(), 1);
    EXPECT_FALSE(on("btver2"));
    EXPECT_FALSE(on("btcor2"));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(node(worm(i)).mouseEnabled());
}

TEST_F(WormExercise, AWrongRowReportsAndAPressClearsTheMessage) {
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        open(2, seed);
        // The drawn order 0, 1, 2, 3 is the first one wantedOrder tries, and a tie does not
        // replace it. Any other result therefore proves that the row as drawn has the wrong value,
        // even when digits repeat.
        if (wantedOrder() != std::array<int, 4>{0, 1, 2, 3}) break;  // the row as drawn must be wrong
    }
    click("btver2");
    EXPECT_EQ(text("msgtart"), "Tenta outra vez... concentra-te!!!");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    EXPECT_TRUE(on("btver2"));
    drag(worm(3), 300, 130);
    EXPECT_EQ(text("msgtart"), "");
}

TEST_F(WormExercise, TheCorrectionGlidesTheWormsInTurnAndReportsNothing) {
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        open(2, seed);
        if (wantedOrder() != std::array<int, 4>{0, 1, 2, 3}) break;
    }
    auto order = wantedOrder();
    // Worked out before the correction moves anything, to be compared with the final row.
    int wanted = 0;
    for (int w : order) wanted = wanted * 10 + digits()[std::size_t(w)];
    // The third check is what makes the correction button available.
    for (int check = 0; check < 3; ++check) click("btver2");
    EXPECT_TRUE(on("btcor2"));
    // Counted after the three wrong checks, so the later comparison shows that the correction adds
    // no report of its own.
    int before = reports();
    sounds();
    std::array<double, 4> start{}, half{};
    for (int i = 0; i < 4; ++i) start[std::size_t(i)] = node(worm(i + 1)).x();
    click("btcor2");
    EXPECT_FALSE(on("btver2"));
    EXPECT_FALSE(on("btcor2"));
    // A snapshot while the worms are on their way; with the 1.3 s that follow, 1.8 s are enough
    // for all four to arrive.
    app.advance(0.5);
    for (int i = 0; i < 4; ++i) half[std::size_t(i)] = node(worm(i + 1)).x();
    app.advance(1.3);
    std::vector<double> ends;
    for (int i = 0; i < 4; ++i) {
        auto& w = node(worm(i + 1));
        ends.push_back(w.x());
        EXPECT_EQ(w.y(), rowY);
        EXPECT_FALSE(w.mouseEnabled());
        // The worm bound for place 4 waits 0.75 s; the one for place 1 leaves at once.
        if (w.x() == placeX[3]) {
            EXPECT_EQ(half[std::size_t(i)], start[std::size_t(i)]);
        }
        // A worm that already stood on place 1 has no way to go, so it says nothing about when the
        // glide starts.
        if (w.x() == placeX[0] && start[std::size_t(i)] != placeX[0]) {
            EXPECT_NE(half[std::size_t(i)], start[std::size_t(i)]);
        }
    }
    std::sort(ends.begin(), ends.end());
    // The final positions are sorted because which worm ends where varies with the seed; only that
    // each place is filled once matters here.
    EXPECT_EQ(ends, (std::vector<double>{placeX[0], placeX[1], placeX[2], placeX[3]})) << "one worm on each place";
    EXPECT_EQ(rowValue(), wanted);
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(text("msgtart"), "Tenta outra vez... concentra-te!!!") << "the message is left as it was";
}

TEST_F(WormExercise, ANewExerciseOfTheSameTypeStopsAGlideStillUnderWay) {
    open(2, 6);
    for (int check = 0; check < 3; ++check) click("btver2");
    click("btcor2");
    app.advance(0.3);
    // Called directly because a click on the new-exercise button might draw another type, and then
    // the frame would change as well.
    sheet().behaviour<level1::Sheet>()->exercise(2).generate();  // the new-exercise draw gave 2 again
    // Longer than a whole glide takes, so one that was still running would have carried worms away
    // from their starting places.
    app.advance(2);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(node(worm(i)).x(), placeX[i - 1]);
    EXPECT_TRUE(node(worm(1)).mouseEnabled());
}

TEST_F(WormExercise, ASmallestNumberWithAZeroInFrontIsSaidBeforeAndAfter) {
    int menor = 0;
    // Looks for a seed that asks for the smallest number and has one below 1000, which needs a
    // zero in front. The loop ends with that exercise still open, and the rest of the test plays
    // it.
    for (std::uint64_t seed = 1; seed < 400 && menor == 0; ++seed) {
        open(2, seed);
        // The general exercise does not offer the variant and the extremes, hence the cast; the
        // assertion guards the calls below.
        auto* exercise = dynamic_cast<level1::Exercise02*>(&sheet().behaviour<level1::Sheet>()->exercise(2));
        ASSERT_NE(exercise, nullptr);
        if (exercise->extremes().menor < 1000 && !wormTask(exercise->variant()).greatest)
            menor = exercise->extremes().menor;
    }
    ASSERT_NE(menor, 0);
    EXPECT_NE(text("enunciadoTXT").find("A minhoca do 0 também pode ficar à frente"), std::string::npos);
    auto order = wantedOrder();
    EXPECT_EQ(digits()[std::size_t(order[0])], 0) << "the row the statement asks for starts with the worm of 0";
    EXPECT_EQ(text("txtNotaCorrecao"), "");
    for (int check = 0; check < 3; ++check) click("btver2");
    click("btcor2");
    app.advance(2);
    EXPECT_EQ(rowValue(), menor);
    // The words up to the line break are common to the singular and plural notes, so the check
    // holds for one zero or several.
    EXPECT_NE(text("txtNotaCorrecao").find("à frente:\n0"), std::string::npos) << text("txtNotaCorrecao");
    EXPECT_NE(text("txtNotaCorrecao").find("é o número " + std::to_string(menor) + "."), std::string::npos);
    sheet().behaviour<level1::Sheet>()->exercise(2).generate();
    EXPECT_EQ(text("txtNotaCorrecao"), "") << "a new exercise starts without the note";
}
