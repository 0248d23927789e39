/*
 * Draws the parts that forms and keys are assembled from, and finds where a layout picture carries
 * its text. Most drawing functions return the bottom they reached, which a caller passes on as the
 * next top to stack parts down the page. The lookups give a text box in the picture's own units,
 * and artWithText scales picture and box together to the printed width.
 */
#include "paper/form_parts.h"

#include <algorithm>

#include "paper/sheet_layout.h"

namespace paper {

namespace {

constexpr double lineGap = mm(1.2);

}  // namespace

double answerBox(Canvas& canvas, double x, double top, double boxWidth) {
    auto label = style(size::statement, true);
    auto size = canvas.measure("Resposta:", label);
    canvas.text("Resposta:", label, x, top + (handRow - size.height) / 2);
    canvas.box({x + size.width + mm(3), top, boxWidth, handRow});
    return top + handRow;
}

double writingLines(Canvas& canvas, double x, double top, double width, int count, const std::string& label) {
    double indent = 0;
    if (!label.empty()) {
        auto s = style(size::statement, true);
        auto size = canvas.measure(label, s);
        // The label's foot stands 1 mm above the first line, which lies one handRow below `top`.
        canvas.text(label, s, x, top + handRow - size.height - mm(1));
        indent = size.width + mm(3);
    }
    for (int i = 1; i <= count; ++i) {
        double y = top + i * handRow;
        // Only the first line is shortened for the label; later ones start at `x`.
        double from = i == 1 ? x + indent : x;
        canvas.line({from, y}, {x + width, y}, ink::rule, 0.9, true);
    }
    return top + count * handRow + mm(1);
}

// The first line offers the width left after the label, each further one the full width, and lines
// are added until the characters fit at 4 mm each. With a width of 100 mm and an indent of 20 mm,
// 30 characters need 120 mm: one line gives 80, two give 180, so two are drawn. The width must be
// positive or the loop may never end.
double writingRoom(Canvas& canvas, double x, double top, double width, std::size_t characters,
                   const std::string& label, int fewest) {
    // Must match the label style and 3 mm gap of writingLines, or the count is worked out for
    // another indent.
    double indent = label.empty() ? 0 : canvas.measure(label, style(size::statement, true)).width + mm(3);
    double needed = double(characters) * handCharacter, room = width - indent;
    int count = 1;
    while (room < needed) {
        room += width;
        ++count;
    }
    return writingLines(canvas, x, top, width, std::max(count, fewest), label);
}

double workingBox(Canvas& canvas, double x, double top, double width, double height) {
    // The 2 mm above the box come on top of `height`, so the part takes `height` + 2 mm in all.
    double y = top + mm(2);
    canvas.box({x, y, width, height}, 3, ink::rule, 0.7);
    canvas.text("Cálculos", style(size::label, false, ink::muted), x + mm(2), y + mm(1.5));
    return y + height;
}

TextOnArt textInClass(const SheetLayout& layout, const std::string& className, const std::string& textName) {
    TextOnArt out;
    const stage::ChildDef* art = layout.artChildOfClass(className);
    const stage::ChildDef* text = layout.childOfClass(className, textName);
    // If either child is not found, the result keeps its defaults: no picture name and a size of 1
    // by 1.
    if (!art || !text) return out;
    out.art = art->art.file;
    out.artWidth = art->art.width;
    out.artHeight = art->art.height;
    out.textBox = {text->x - (art->x + art->art.x), text->y - (art->y + art->art.y), text->width, text->height};
    return out;
}

TextOnArt textOverNode(const SheetLayout& layout, int frame, const std::string& node, const std::string& textName,
                       const std::string& className) {
    TextOnArt out;
    const stage::ChildDef* art = layout.artChildOfClass(className);
    const stage::ChildDef* under = layout.childOnFrame(frame, node);
    const stage::ChildDef* text = layout.childOnFrame(frame, textName);
    if (!art || !under || !text) return out;
    out.art = art->art.file;
    out.artWidth = art->art.width;
    out.artHeight = art->art.height;
    // The text is placed on the frame but the art inside its class, so the node's position is
    // added first. With the node at 200, the art child at 10 and its picture at -5, the left edge
    // is 205, and a text at 230 gets x = 25.
    double left = under->x + art->x + art->art.x, top = under->y + art->y + art->art.y;
    out.textBox = {text->x - left, text->y - top, text->width, text->height};
    return out;
}

stage::Rect artWithText(Canvas& canvas, const TextOnArt& place, double x, double top, double width,
                        const std::string& text, const stage::TextStyle& style) {
    // The floor of 1 keeps a zero picture width from dividing. A picture 200 units wide drawn 100
    // points wide has scale 0.5, so a text box at 40 lands 20 points in.
    double scale = width / std::max(place.artWidth, 1.0);
    stage::Rect box{x, top, width, place.artHeight * scale};
    canvas.art(place.art, box);
    const auto& t = place.textBox;
    canvas.centred(text, style, {x + t.x * scale, top + t.y * scale, t.width * scale, t.height * scale});
    return box;
}

std::vector<stage::Rect> cards(Canvas& canvas, const std::string& art, const std::vector<std::string>& texts, double x,
                               double top, double cardWidth, double gap) {
    std::vector<stage::Rect> boxes;
    double height = cardWidth / canvas.aspect(art);
    auto s = style(size::number, true);
    for (const auto& text : texts) {
        stage::Rect box{x, top, cardWidth, height};
        canvas.art(art, box);
        canvas.centred(text, s, box);
        boxes.push_back(box);
        x += cardWidth + gap;
    }
    return boxes;
}

std::string runningList(const std::string& list) {
    std::string out;
    for (char c : list) {
        out += c;
        // The space is added even where one already follows, so lists must come in without spaces.
        if (c == ',') out += ' ';
    }
    return out;
}

double keyAnswer(Canvas& canvas, double x, double top, double width, const std::string& answer) {
    return top + canvas.text(answer, style(size::key + 1, true, ink::accent), x, top, width);
}

double keyLines(Canvas& canvas, double x, double top, double width, const std::vector<std::string>& lines, bool titled) {
    double y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool title = titled && i == 0;
        // Each line starts below the wrapped height of the one before plus 0.6 mm; with no lines,
        // `top` is returned unchanged.
        y += canvas.text(lines[i], style(size::key, title), x, y, width) + lineGap / 2;
    }
    return y;
}

}  // namespace paper
