// The pieces the paper forms and the key are made of: boxes and lines to
// write in, pictures with a number on them, cards to circle, and the key's
// answer and worked lines. Each draws from a top and returns its bottom.
#pragma once

#include <string>
#include <vector>

#include "paper/canvas.h"
#include "paper/sheet_layout.h"
#include "stage/definitions.h"

namespace paper {

/// "Resposta:" and a box beside it to write the answer in.
double answerBox(Canvas& canvas, double x, double top, double boxWidth = mm(42));

/// `count` dotted lines to write on, `width` long; a label, when given,
/// stands before the first.
double writingLines(Canvas& canvas, double x, double top, double width, int count, const std::string& label = "");

/// A handwritten character's width on a writing line.
inline constexpr double handCharacter = mm(4);

/// As writingLines, as many lines (at least `fewest`) as `characters`
/// written by hand need after the label.
double writingRoom(Canvas& canvas, double x, double top, double width, std::size_t characters,
                   const std::string& label, int fewest = 1);

/// Room for working: a box titled "Cálculos", `height` tall.
double workingBox(Canvas& canvas, double x, double top, double width, double height);

/// Where a picture of the layout carries its text: the text's box in the
/// picture's own units, and the picture's size in them.
struct TextOnArt {
    std::string art;
    stage::Rect textBox;
    double artWidth = 1, artHeight = 1;
};

/// The text box of `textName` in a class whose art is placed as its first
/// shape (the worm's digit, the piece's number).
TextOnArt textInClass(const SheetLayout& layout, const std::string& className, const std::string& textName);
/// The text box of the sheet's child `textName` over its child `node` on
/// frame k, the node showing the art of `className` (a label's number).
TextOnArt textOverNode(const SheetLayout& layout, int frame, const std::string& node, const std::string& textName,
                       const std::string& className);

/// The picture drawn `width` wide from (x, top) with the text on it;
/// returns the picture's box.
stage::Rect artWithText(Canvas& canvas, const TextOnArt& place, double x, double top, double width,
                        const std::string& text, const stage::TextStyle& style);

/// Cards of one picture side by side, a text on each, to circle one;
/// returns their boxes.
std::vector<stage::Rect> cards(Canvas& canvas, const std::string& art, const std::vector<std::string>& texts, double x,
                               double top, double cardWidth, double gap);

/// A list as the app writes it ("1,2,4") as running text writes it
/// ("1, 2, 4"): a long one then wraps between its numbers, never inside one.
std::string runningList(const std::string& list);

/// The key: the answer in strong ink, and worked lines under it (the first
/// of them a title when `titled`).
double keyAnswer(Canvas& canvas, double x, double top, double width, const std::string& answer);
double keyLines(Canvas& canvas, double x, double top, double width, const std::vector<std::string>& lines,
                bool titled = false);

}  // namespace paper
