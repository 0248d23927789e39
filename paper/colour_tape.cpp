// Exercise 10 on paper: the tape of 23 squares with their positions, and
// the three colours to circle; the key gives the colour and the app's
// explanation.
#include "level1/colour_tape.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

namespace {

double tapeAndOptions(Canvas& canvas, double top, double width, const level1::TapeDraw& draw, const std::string& card) {
    const int squares = level1::Exercise10::squares;
    const double gap = mm(0.6);
    double side = std::min(mm(7.5), (width - gap * (squares - 1)) / squares);
    auto position = style(size::small, false, ink::muted);
    for (int n = 1; n <= squares; ++n) {
        stage::Rect square{(n - 1) * (side + gap), top, side, side};
        canvas.fill(square, level1::squareColour(draw.tape, n), 1.5);
        canvas.box(square, 1.5, ink::text, 0.6);
        canvas.centred(std::to_string(n), position, {square.x, square.bottom() + mm(0.3), side, mm(4)});
    }
    double y = top + side + mm(7);
    const double cardWidth = mm(34);
    cards(canvas, card, {draw.options.begin(), draw.options.end()}, 0, y, cardWidth, mm(8));
    return y + cardWidth / canvas.aspect(card);
}

}  // namespace

PaperExercise colourTape(common::Random& random, const SheetLayout& layout) {
    auto draw = level1::drawTape(random);
    auto form = [draw, card = layout.artOfClass("q1Option")](Canvas& canvas, double top, double width) {
        return tapeAndOptions(canvas, top, width, draw, card);
    };
    auto lines = level1::tapeExplanation(draw.tape);
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) fields["PR_linha_" + std::to_string(i + 1)] = lines[i];
    auto key = [answer = level1::tapeSolution(draw.tape), worked = layout.panelLines("q1TapeExplanation", fields)](
                   Canvas& canvas, double top, double width) {
        return keyLines(canvas, 0, keyAnswer(canvas, 0, top, width, answer), width, worked, true);
    };
    return {level1::tapeQuestion(draw.tape), form, key};
}

}  // namespace paper
