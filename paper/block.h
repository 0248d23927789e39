// Something drawn on a page once its place is known: its drawing is run
// first on a scratch surface to learn its height, then again on the page
// where it lands. (A recorded drawing replayed onto a PDF page would have
// to outlive the whole document, which cairo writes out only at its end.)
#pragma once

#include <functional>

#include "paper/canvas.h"

namespace paper {

/// Draws from the top at x 0 and returns its bottom. It holds what it
/// draws: it runs again after the code that made it has returned.
using Drawing = std::function<double(Canvas&)>;

struct Block {
    Drawing draw;
    double height = 0;
};

/// A block of the drawing, measured.
Block measured(Tools tools, Drawing draw);

/// Draws a block with its top-left corner at (x, y).
void place(cairo_t* cr, Tools tools, const Block& block, double x, double y);

}  // namespace paper
