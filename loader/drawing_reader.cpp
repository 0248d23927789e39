/*
 * Translates one drawing element into a run of graphics commands appended to the caller's list.
 * The stroke is read first and pushed ahead of the geometry, and a rectangle's fill is bracketed
 * around it. Faulty values are reported through the ElementReader and mostly replaced by defaults,
 * so reading goes on and further faults in the same element still surface. The check for unknown
 * attributes comes last, once the reads have marked the known ones.
 */
#include "loader/drawing_reader.h"

#include <sstream>

namespace loader {

namespace {

using Op = stage::GraphicsCommand::Op;

// A missing or malformed value gives 1, and so does one out of range, after the report.
double readAlpha(ElementReader& element, const char* attribute) {
    double alpha = element.number(attribute, 1);
    if (alpha < 0 || alpha > 1) {
        element.errorAt(attribute, std::string(attribute) + " must lie between 0 and 1");
        return 1;
    }
    return alpha;
}

/// The stroke of the element: a zero-width line style when it has none.
stage::GraphicsCommand readStroke(ElementReader& element, bool& stroked) {
    // The three attributes are read even without a stroke, so that finish() knows them. Presence,
    // not a valid colour, decides `stroked`: stroke="red" is reported as a bad colour and drawn in
    // colour 0, without a second complaint that the stroke is missing.
    auto color = element.color("stroke");
    double width = element.number("stroke-width", 1);
    double alpha = readAlpha(element, "stroke-alpha");
    if (width < 0) element.errorAt("stroke-width", "stroke-width must not be negative");
    stroked = element.has("stroke");
    return {Op::LineStyle, 0, 0, stroked ? width : 0, 0, color.value_or(0), alpha};
}

void readRect(ElementReader& element, std::vector<stage::GraphicsCommand>& commands) {
    double x = element.number("x", 0);
    double y = element.number("y", 0);
    double width = element.requiredNumber("width");
    double height = element.requiredNumber("height");
    bool stroked = false;
    stage::GraphicsCommand stroke = readStroke(element, stroked);
    auto fill = element.color("fill");
    double fillAlpha = readAlpha(element, "fill-alpha");
    if (!element.has("fill") && !stroked) element.error("<rect> has neither fill nor stroke");
    // Pushed even at zero width, so that a line style left by an earlier element does not outline
    // this one.
    commands.push_back(stroke);
    bool filled = element.has("fill");
    if (filled) commands.push_back({Op::BeginFill, 0, 0, 0, 0, fill.value_or(0), fillAlpha});
    commands.push_back({Op::Rect, x, y, width, height});
    if (filled) commands.push_back({Op::EndFill});
}

void readLine(ElementReader& element, std::vector<stage::GraphicsCommand>& commands) {
    bool stroked = false;
    stage::GraphicsCommand stroke = readStroke(element, stroked);
    // Called for its error message; reading continues so that faults in the points are reported in
    // the same run.
    if (!stroked) element.required("stroke");
    std::string points = element.required("points");
    if (!element.has("points")) return;

    std::vector<stage::Point> path;
    std::string spaced = points;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    // Commas count as blanks: "0,0 10,5" becomes the numbers 0 0 10 5, giving MoveTo 0,0 and
    // LineTo 10,5. An odd count such as "0,0 10" leaves the last x without a y and is refused.
    std::istringstream in(spaced);
    std::string xs, ys;
    bool good = true;
    while (in >> xs) {
        auto x = parseNumber(xs);
        auto y = (in >> ys) ? parseNumber(ys) : std::nullopt;
        if (!x || !y) {
            good = false;
            break;
        }
        path.push_back({*x, *y});
    }
    if (!good || path.size() < 2) {
        element.errorAt("points", "points=\"" + points + "\" is not a list of two or more x,y pairs");
        return;
    }
    commands.push_back(stroke);
    commands.push_back({Op::MoveTo, path[0].x, path[0].y});
    for (std::size_t i = 1; i < path.size(); ++i) commands.push_back({Op::LineTo, path[i].x, path[i].y});
}

}  // namespace

bool isDrawingTag(std::string_view tag) { return tag == "rect" || tag == "line"; }

void readDrawing(ElementReader& element, std::vector<stage::GraphicsCommand>& commands) {
    // Whatever is not a rect is read as a line, so callers must test the tag with isDrawingTag
    // first.
    if (std::string_view(element.node().name()) == "rect") {
        readRect(element, commands);
    } else {
        readLine(element, commands);
    }
    element.finish();
}

}  // namespace loader
