// Exercises 8 and 9 on paper: the diagram of the two sets with its regions
// empty and the four numbers to write into it; the key draws it smaller with
// every number in its region.
#include "level1/rules/diagram.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

namespace {

/// The screen's statement asks for a drag: on paper the numbers are written.
constexpr const char* writeIntoTheDiagram = "Escreve cada número na parte certa do diagrama.";

/// What the diagram of frame 8 or 9 takes from the layout: the picture, the
/// captions' colours, and each region's middle and width over the picture.
struct DiagramLook {
    std::string art;
    double artWidth = 1;
    std::uint32_t left = ink::text, right = ink::text;
    /// Left, middle, right: the centre, the width of the area and the
    /// height a text may take, in the picture's units.
    std::array<stage::Rect, 3> regions{};

    DiagramLook(const SheetLayout& layout, int k) {
        std::string n = std::to_string(k);
        const auto* picture = layout.childOnFrame(k, "conjuntos");
        if (!picture) return;
        art = picture->art.file;
        artWidth = std::max(picture->art.width, 1.0);
        if (const auto* c = layout.childOnFrame(k, "fatores" + n + "1")) left = c->style.color;
        if (const auto* c = layout.childOnFrame(k, "fatores" + n + "2")) right = c->style.color;
        const char* names[] = {"esq0", "meio0", "dir0"};
        for (std::size_t i = 0; i < 3; ++i)
            if (const auto* region = layout.childOnFrame(k, names[i] + n))
                regions[i] = {region->x - picture->x, region->y - picture->y, widthOf(layout, region->className),
                              picture->art.height * 0.7};
    }

    /// A region's area is the box its class draws.
    static double widthOf(const SheetLayout& layout, const std::string& className) {
        if (const auto* area = layout.childOfClass(className, ""))
            for (const auto& command : area->graphics)
                if (command.op == stage::GraphicsCommand::Op::Rect) return command.width;
        return 100;
    }
};

/// The captions over the two sets, in the sets' colours, and the diagram
/// under them, `width` wide; with the regions' texts (left, middle, right),
/// each written in its region's middle, wrapped to its width.
double drawDiagram(Canvas& canvas, double top, double width, const DiagramLook& look, const std::string& left,
                   const std::string& right, const std::array<std::string, 3>* regions) {
    double points = regions ? size::key : size::statement;
    double h = canvas.text(left, style(points, true, look.left), mm(2), top, width / 2);
    canvas.text(right, style(points, true, look.right, stage::Align::Right), width / 2, top, width / 2 - mm(2));
    stage::Rect box{0, top + h + mm(1), width, width / canvas.aspect(look.art)};
    canvas.art(look.art, box);
    if (!regions) return box.bottom();
    double scale = width / look.artWidth;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = look.regions[i];
        // The numbers wrap within the area a piece is dropped on, a little
        // wider where the drawn region is, and shrink until they fit its height.
        double w = r.width * scale * 1.1, room = r.height * scale;
        auto s = style(size::key + 1, true, ink::accent, stage::Align::Center);
        auto size = canvas.measure((*regions)[i], s, w);
        while (size.height > room && s.size > 7) {
            s.size -= 0.5;
            size = canvas.measure((*regions)[i], s, w);
        }
        canvas.text((*regions)[i], s, box.x + r.x * scale - w / 2, box.y + r.y * scale - size.height / 2, w);
    }
    return box.bottom();
}

/// The numbers written into each region for the key; a region that holds
/// none of the four shows a dash.
std::array<std::string, 3> regionTexts(const level1::DiagramItem& item, level1::DiagramKind kind) {
    std::array<std::string, 3> texts;
    for (int n : item.pieces) {
        auto r = level1::regionOf(kind, n, item.a, item.b);
        auto& text = texts[r == level1::Region::Left ? 0 : r == level1::Region::Middle ? 1 : 2];
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    }
    for (auto& text : texts)
        if (text.empty()) text = "\u2014";
    return texts;
}

}  // namespace

PaperExercise diagram(common::Random& random, const SheetLayout& layout, int kind) {
    auto k = level1::DiagramKind(kind);
    auto item = level1::drawDiagramItem(random, k);
    DiagramLook look(layout, kind);
    std::string left = level1::diagramCaption(k, std::min(item.a, item.b));
    std::string right = level1::diagramCaption(k, std::max(item.a, item.b));

    auto form = [=, piece = textInClass(layout, "q1Piece", "txt")](Canvas& canvas, double top, double width) {
        double diagramWidth = std::min(width * 0.72, mm(125));
        double bottom = drawDiagram(canvas, top, diagramWidth, look, left, right, nullptr);
        // The four numbers stand in a column beside it.
        const double pieceWidth = mm(15), gap = mm(4);
        double y = top + mm(8);
        for (int n : item.pieces) {
            auto box = artWithText(canvas, piece, diagramWidth + mm(8), y, pieceWidth, std::to_string(n),
                                   style(size::number, true));
            y = box.bottom() + gap;
        }
        return std::max(bottom, y);
    };
    auto key = [=, regions = regionTexts(item, k)](Canvas& canvas, double top, double width) {
        return drawDiagram(canvas, top, std::min(width, mm(68)), look, left, right, &regions);
    };
    auto regions = regionTexts(item, k);
    std::string answer = left + ": " + regions[0] + " \u00B7 nos dois: " + regions[1] + " \u00B7 " + right + ": " + regions[2];
    return {writeIntoTheDiagram, form, key, answer};
}

}  // namespace paper
