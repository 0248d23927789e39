// Exercise 3 on paper: the riddle, the portrait and a box for the year.
#include "level1/rules/birth_year.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

// Picks one riddle at random and returns its statement, a drawing for the pupil's form, one for
// the key, and the answer; the single index `drawn` selects both statement and answer, so they
// stay paired.
PaperExercise birthYear(common::Random& random, const SheetLayout& layout) {
    const int drawn = level1::drawRiddle(random);
    const level1::Riddle& riddle = level1::birthYearRiddles()[std::size_t(drawn)];
    // Captured by value because the drawing runs after this function has returned.
    auto form = [portrait = layout.artOnFrame(3, "retrato")](Canvas& canvas, double top, double width) {
        const double pictureHeight = mm(26);
        // Height is fixed and width follows the picture's proportions: an aspect of 0.5 gives 13
        // mm.
        double pictureWidth = pictureHeight * canvas.aspect(portrait);
        canvas.art(portrait, {width - pictureWidth, top, pictureWidth, pictureHeight});
        // Half the height left over beside the portrait goes above the box, centring a
        // `handRow`-high row on it.
        answerBox(canvas, 0, top + (pictureHeight - handRow) / 2);
        return top + pictureHeight;
    };
    auto key = [year = level1::riddleAnswer(drawn)](Canvas& canvas, double top, double width) {
        return keyAnswer(canvas, 0, top, width, year);
    };
    return {riddle.statement, form, key, level1::riddleAnswer(drawn)};
}

}  // namespace paper
