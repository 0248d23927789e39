// Plays vector drawing commands onto a cairo context, from any command on,
// carrying the pen and the styles over between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage/graphics.h"

typedef struct _cairo cairo_t;

namespace render {

/// Where the pen is and what it draws with, after the commands played so far.
struct PenState {
    stage::Point pen;
    bool stroking = false;
    double lineWidth = 0;
    std::uint32_t lineColor = 0;
    double lineAlpha = 1;
    bool filling = false;
    std::uint32_t fillColor = 0;
    double fillAlpha = 1;
};

/// Moves the pen and takes the styles of one command, without drawing.
void follow(PenState& state, const stage::GraphicsCommand& command);

/// Draws commands [from, to) in the context's user space (the node's
/// coordinates). Consecutive lines are stroked as one path so their joins
/// are round; a path still open at `to` is stroked then, and the next call
/// carries on from the pen.
void replay(cairo_t* cr, const std::vector<stage::GraphicsCommand>& commands, std::size_t from,
            std::size_t to, PenState& state);

}  // namespace render
