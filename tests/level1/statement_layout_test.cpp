// Every statement the exercises can write stays inside the statement field
// and above what its frame draws below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "level1/birth_year.h"
#include "level1/divisor_lists.h"
#include "level1/worm_number.h"
#include "level1_support.h"
#include "support/text_fit.h"

namespace {

struct Statements : level1test::SheetOn {
    support::TextFit fit;

    /// The top of the highest child of the frame on show that stands below
    /// the statement's own top.
    double firstBelowStatement() {
        const auto& statement = node("enunciadoTXT");
        double top = std::numeric_limits<double>::max();
        // Siblings are chosen by their origin but measured by the top edge of their bounds, which
        // need not be the same height. With nothing below the statement the limit stays at the
        // largest double and the check passes.
        for (const auto& child : sheet().children())
            if (child.get() != &statement && child->visible() && child->y() > statement.y())
                top = std::min(top, child->boundsInParent().y);
        return top;
    }

    // Two separate limits: the text has to fit its own field, and its bottom edge, shifted by
    // field.y() into sheet coordinates, may touch but not pass the next thing drawn.
    void expectFits(const std::string& statement) {
        auto& field = this->field("enunciadoTXT");
        EXPECT_TRUE(fit.fits(field, statement)) << "frame " << sheet().currentFrame() << ":\n" << statement;
        EXPECT_LE(field.y() + fit.box(field, statement).bottom(), firstBelowStatement())
            << "frame " << sheet().currentFrame() << ":\n" << statement;
    }
};

}  // namespace

TEST_F(Statements, TheWormStatementsOfEveryVariantWithAndWithoutAZero) {
    open(2);
    // The digits 1, 0, 0, 5 matter for the variants that ask for the smallest number, where a zero
    // adds a third line to the statement.
    for (int variant = 1; variant <= 8; ++variant)
        for (const level1::Digits& digits : {level1::Digits{9, 8, 6, 5}, level1::Digits{1, 0, 0, 5}})
            expectFits(level1::wormStatement(variant, digits));
}

TEST_F(Statements, TheFiveRiddles) {
    open(3);
    for (const auto& riddle : level1::birthYearRiddles()) expectFits(riddle.statement);
}

TEST_F(Statements, TheDivisorListsWithTheirLongestNumbers) {
    for (std::uint64_t seed : {1, 2, 3}) {
        open(4, seed);
        std::string statement = text("enunciadoTXT");
        // Swaps the first number for 400 and keeps the wording around it, so a text with 36 is
        // measured with 400 in that place. The second search starts at the first digit and stops
        // where that number ends.
        auto at = statement.find_first_of("0123456789");
        ASSERT_NE(at, std::string::npos);
        expectFits(statement.substr(0, at) + "400" + statement.substr(statement.find_first_not_of("0123456789", at)));
    }
    open(5);
    expectFits(level1::walkStory(60, 140));
    expectFits(level1::walkStory(16, 26));
}
