/*
 * Presses cells of the colouring grid on page 35 and reads back their tints, checking the order of
 * colours, that each cell answers for itself, and that coming back to the page gives an unpainted
 * grid.
 */
#include <gtest/gtest.h>

#include "common/look.h"
#include "lessons_app.h"

using lessons_test::Pupil;

namespace {

std::string cell(int n) { return "quadriculas.boxPC" + std::to_string(n); }

/// "" for a cell as drawn, else its tint.
std::string tintOf(Pupil& pupil, int n) {
    // The amount is tested first because a cell painted white must stay distinct from one never
    // touched.
    auto& box = pupil.app.at("recorda." + cell(n));
    return box.tint().amount == 0 ? "" : common::getColor(box);
}

}  // namespace

TEST(ColouringGrid, ACellGoesRedThenWhiteThenRed) {
    Pupil pupil;
    pupil.goTo(35);
    EXPECT_EQ(tintOf(pupil, 7), "");
    for (const char* expected : {"ff0000", "ffffff", "ff0000", "ffffff"}) {
        pupil.press(cell(7));
        EXPECT_EQ(tintOf(pupil, 7), expected);
        EXPECT_EQ(pupil.app.at("recorda." + cell(7)).tint().amount, 1);
    }
}

TEST(ColouringGrid, EveryCellAnswersATouchOnItselfAlone) {
    Pupil pupil;
    pupil.goTo(35);
    // A touch goes through the numbers drawn over the cells.
    for (int n = 1; n <= 96; ++n) {
        pupil.press(cell(n));
        if (n % 3 == 0) pupil.press(cell(n));
        EXPECT_TRUE(pupil.app.at("recorda." + cell(n)).handCursor()) << n;
    }
    // Checked in a second loop, after all the presses, so that a press spilling over onto another
    // cell would show. Cell 3 was pressed twice and is white; cell 4 once and is red.
    for (int n = 1; n <= 96; ++n) EXPECT_EQ(tintOf(pupil, n), n % 3 == 0 ? "ffffff" : "ff0000") << n;
}

TEST(ColouringGrid, AGridMadeAfreshShowsEveryCellAsDrawn) {
    Pupil pupil;
    pupil.goTo(35);
    pupil.press(cell(1));
    pupil.press(cell(96));
    pupil.tap("av");
    pupil.tap("re");
    ASSERT_EQ(pupil.page(), 35);
    EXPECT_EQ(tintOf(pupil, 1), "");
    EXPECT_EQ(tintOf(pupil, 96), "");
    pupil.press(cell(96));
    EXPECT_EQ(tintOf(pupil, 96), "ff0000") << "the new grid is wired";
}
