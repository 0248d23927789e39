// Exercise 2 on paper: the four worms with their digits, and four boxes,
// thousands to units, for the number asked; the key writes the number as the
// correction shows it (with its leading zeros) and the correction's note.
#include "level1/rules/worm_number.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

namespace {

/// The worms in a row, and under each a box for the digit of its place.
double wormsAndPlaces(Canvas& canvas, double top, const TextOnArt& worm, const level1::Digits& shown) {
    const double wormWidth = mm(30), gap = mm(8), side = mm(12);
    double x = 0, bottom = top;
    for (int digit : shown) {
        auto box = artWithText(canvas, worm, x, top, wormWidth, std::to_string(digit), style(size::number, true));
        bottom = std::max(bottom, box.bottom());
        x += wormWidth + gap;
    }
    static const char* const places[] = {"milhares", "centenas", "dezenas", "unidades"};
    double y = bottom + mm(3);
    x = 0;
    for (const char* place : places) {
        canvas.box({x + (wormWidth - side) / 2, y, side, side}, 3, ink::text, 1);
        canvas.centred(place, style(size::label, false, ink::muted), {x, y + side + mm(0.5), wormWidth, mm(5)});
        x += wormWidth + gap;
    }
    return y + side + mm(5.5);
}

}  // namespace

PaperExercise wormNumber(common::Random& random, const SheetLayout& layout) {
    auto draw = level1::drawWorms(random);
    auto task = level1::wormTask(draw.variant);
    auto extremes = level1::extremesOf(draw.number, task.divisor);
    std::string answer = level1::correctionTarget(task, extremes), note = level1::correctionNote(task, extremes);

    auto form = [worm = textInClass(layout, "q1Worm", "t"), shown = draw.shown](Canvas& canvas, double top, double) {
        return wormsAndPlaces(canvas, top, worm, shown);
    };
    auto key = [answer, note](Canvas& canvas, double top, double width) {
        double y = keyAnswer(canvas, 0, top, width, answer);
        return note.empty() ? y : keyLines(canvas, 0, y, width, {note});
    };
    return {level1::wormsOnPaper(draw.variant, draw.number), form, key, answer};
}

}  // namespace paper
