// Exercise 10 on paper: the tape of 23 squares with their positions, and
// the three colours to circle; the key gives the colour and the app's
// explanation.
#include "level1/rules/colour_tape.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

namespace {

/// Where an option card carries its colour's name and its cue, as the
/// sheet places them over option 1.
struct OptionLook {
    TextOnArt name, cue;
};

/// The tape: each square in its colour with its colour's cue on it (so that
/// a black-and-white print still tells the colours apart), its position
/// under it; then the three options, each with its name and its cue.
double tapeAndOptions(Canvas& canvas, double top, double width, const level1::TapeDraw& draw, const OptionLook& look) {
    const int squares = level1::tapeSquares;
    const double gap = mm(0.6);
    double side = std::min(mm(7.5), (width - gap * (squares - 1)) / squares);
    auto position = style(size::small, false, ink::muted);
    for (int n = 1; n <= squares; ++n) {
        stage::Rect square{(n - 1) * (side + gap), top, side, side};
        std::uint32_t rgb = level1::squareColour(draw.tape, n);
        const auto& colour = level1::tapeColourOf(rgb);
        canvas.fill(square, rgb, 1.5);
        canvas.box(square, 1.5, ink::text, 0.6);
        canvas.centred(colour.cue, style(side * 0.62, true, colour.cueInk), square);
        canvas.centred(std::to_string(n), position, {square.x, square.bottom() + mm(0.3), side, mm(4)});
    }
    double y = top + side + mm(7), x = 0, bottom = y;
    const double cardWidth = mm(40);
    for (const auto& option : draw.options) {
        auto box = artWithText(canvas, look.name, x, y, cardWidth, option, style(size::number, true));
        const auto& cue = look.cue.textBox;
        double scale = cardWidth / std::max(look.cue.artWidth, 1.0);
        canvas.centred(level1::tapeColourNamed(option).cue, style(size::number, true),
                       {x + cue.x * scale, y + cue.y * scale, cue.width * scale, cue.height * scale});
        bottom = box.bottom();
        x += cardWidth + mm(8);
    }
    return bottom;
}

}  // namespace

PaperExercise colourTape(common::Random& random, const SheetLayout& layout) {
    auto draw = level1::drawTape(random);
    OptionLook look{textOverNode(layout, 10, "bt1", "txt101", "q1Option"),
                    textOverNode(layout, 10, "bt1", "pista10op1", "q1Option")};
    auto form = [draw, look](Canvas& canvas, double top, double width) {
        return tapeAndOptions(canvas, top, width, draw, look);
    };
    auto lines = level1::tapeExplanation(draw.tape);
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) fields["PR_linha_" + std::to_string(i + 1)] = lines[i];
    auto key = [answer = level1::tapeSolution(draw.tape), worked = layout.panelLines("q1TapeExplanation", fields)](
                   Canvas& canvas, double top, double width) {
        return keyLines(canvas, 0, keyAnswer(canvas, 0, top, width, answer), width, worked, true);
    };
    return {level1::tapeOnPaper(level1::tapeQuestion(draw.tape)), form, key, level1::tapeSolution(draw.tape)};
}

}  // namespace paper
