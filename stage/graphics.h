// Vector drawing recorded as commands: line styles, lines, filled rectangles.
//
// The renderer rasterises the commands incrementally: commands are only ever
// appended until clear(), so it draws just the ones added since its last
// visit onto a cached surface, and a new segment costs the same however
// much was drawn before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "stage/geometry.h"

namespace stage {

struct GraphicsCommand {
    enum class Op { LineStyle, MoveTo, LineTo, BeginFill, EndFill, Rect };
    Op op = Op::MoveTo;
    double x = 0, y = 0, width = 0, height = 0;  ///< point or rectangle; width is the line width for LineStyle
    std::uint32_t color = 0;
    double alpha = 1;
};

class Graphics {
public:
    void clear();
    void lineStyle(double width, std::uint32_t color, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    void drawRect(double x, double y, double width, double height);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    /// Grows by one at every clear(), so a cache knows to start again.
    std::uint64_t generation() const { return generation_; }
    bool empty() const { return commands_.empty(); }

    /// Bounds of everything drawn, line widths included.
    Rect bounds() const { return bounds_; }
    /// True when the point lies in a filled rectangle or on a stroke.
    bool hits(Point p) const;
    /// Union of the filled rectangles (what a mask lets through).
    const std::vector<Rect>& fills() const { return fills_; }

    void append(const GraphicsCommand& command);

private:
    std::vector<GraphicsCommand> commands_;
    std::vector<Rect> fills_;
    struct Segment {
        Point from, to;
        double width;
    };
    std::vector<Segment> segments_;
    std::uint64_t generation_ = 0;
    Rect bounds_;
    // Replay state, so that hits() and bounds() follow the pen.
    Point pen_;
    double lineWidth_ = 0;
    bool stroking_ = false;
    bool filling_ = false;
};

}  // namespace stage
