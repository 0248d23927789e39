// The sheet on screen shows exactly what each exercise's draw makes from the
// same random stream: the generators draw nothing of their own besides it,
// so anything else that runs a draw (a printed sheet) gets the same exercise.
#include <gtest/gtest.h>

#include "level1/birth_year.h"
#include "level1/colour_tape.h"
#include "level1/diagram.h"
#include "level1/divisor_labels.h"
#include "level1/divisor_lists.h"
#include "level1/exercise01.h"
#include "level1/goal_game.h"
#include "level1/odd_multiple.h"
#include "level1/worm_number.h"
#include "level1_support.h"

namespace {

using level1test::SheetOn;

// Holds the screen side of each comparison: generate() fills the sheet, and the test then repeats
// the draw from a second stream with the same seed.
class DrawnExercise : public SheetOn {
protected:
    /// Exercise k generated on screen from a stream seeded with `seed`.
    void generate(int k, std::uint64_t seed) {
        // Waits on a frame other than k, so that the later step to k is a real change of frame;
        // exercise 1 therefore waits on frame 2.
        open(k == 1 ? 2 : 1);
        // Has to come after open(), which seeds the stream itself and moves through frames.
        // Seeding here makes exercise k start at the first number of the stream.
        app.random = common::Random(seed);
        sheet().gotoAndStop(k);
    }
    std::string n(int v) { return std::to_string(v); }
};

// Each block reseeds both sides, so a comparison does not depend on how many numbers the exercise
// before it took.
TEST_F(DrawnExercise, EveryExerciseShowsWhatItsDrawMakes) {
    for (std::uint64_t seed : {1u, 2u, 17u, 404u}) {
        SCOPED_TRACE(seed);
        {
            generate(1, seed);
            common::Random r(seed);
            auto rows = level1::drawRelationRows(r);
            for (int k = 1; k <= 6; ++k) {
                // Row k owns the fields 2k − 1 and 2k: row 3 is compared with n5 and n6.
                const auto& row = rows[std::size_t(k - 1)];
                EXPECT_EQ(text("n" + n(2 * k - 1)), n(row.left));
                EXPECT_EQ(text("n" + n(2 * k)), n(row.right));
                EXPECT_EQ(text("propReso1.presolution1" + n(k)), row.resolution);
            }
        }
        {
            generate(2, seed);
            common::Random r(seed);
            auto d = level1::drawWorms(r);
            EXPECT_EQ(text("enunciadoTXT"), level1::wormStatement(d.variant, d.number));
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(text("tart" + n(i) + ".t"), n(d.shown[std::size_t(i - 1)]));
        }
        {
            generate(3, seed);
            common::Random r(seed);
            // The draw gives an index into the riddle table, not the riddle itself.
            EXPECT_EQ(text("enunciadoTXT"), level1::birthYearRiddles()[std::size_t(level1::drawRiddle(r))].statement);
        }
        {
            generate(4, seed);
            common::Random r(seed);
            // The closing full stop is part of the search, so that 12 is not found inside 120.
            EXPECT_NE(text("enunciadoTXT").find("divisores de " + n(level1::drawDivisorListNumber(r)) + "."),
                      std::string::npos);
        }
        {
            generate(5, seed);
            common::Random r(seed);
            auto [a, b] = level1::drawWalkPair(r);
            EXPECT_EQ(text("enunciadoTXT"), level1::walkStory(a, b));
        }
        {
            generate(6, seed);
            common::Random r(seed);
            auto d = level1::drawGoal(r);
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(text("txt60" + n(i)), n(d.options[std::size_t(i - 1)]));
            EXPECT_NE(text("enunciadoTXT").find("múltiplo de " + n(d.n) + "."), std::string::npos);
        }
        {
            generate(7, seed);
            common::Random r(seed);
            auto d = level1::drawLabels(r);
            for (int i = 1; i <= 8; ++i) EXPECT_EQ(text("nD7" + n(i)), n(d.labels[std::size_t(i - 1)]));
        }
        // The enumerator's value doubles as the exercise number and goes into the field names:
        // with k = 8, piece 2 is bt82.txt.
        for (auto kind : {level1::DiagramKind::Divisors, level1::DiagramKind::Multiples}) {
            int k = int(kind);
            generate(k, seed);
            common::Random r(seed);
            auto d = level1::drawDiagramItem(r, kind);
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(text("bt" + n(k) + n(i) + ".txt"), n(d.pieces[std::size_t(i - 1)]));
            // The smaller number belongs in the first field and the larger in the second,
            // whichever order the draw gave them.
            EXPECT_NE(text("fatores" + n(k) + "1").find(n(std::min(d.a, d.b))), std::string::npos);
            EXPECT_NE(text("fatores" + n(k) + "2").find(n(std::max(d.a, d.b))), std::string::npos);
        }
        {
            generate(10, seed);
            common::Random r(seed);
            auto d = level1::drawTape(r);
            EXPECT_EQ(text("txt10e"), level1::tapeQuestion(d.tape));
            // These options are already text, so they are compared without n().
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(text("txt10" + n(i)), d.options[std::size_t(i - 1)]);
        }
        {
            generate(11, seed);
            common::Random r(seed);
            EXPECT_EQ(text("txte11"), n(level1::drawOddMultipleNumber(r)) + ".");
        }
    }
}

}  // namespace
