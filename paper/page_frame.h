// The page of a printed sheet: its size and the room inside the margins,
// wide enough for a school printer's edges, with the footer under it.
#pragma once

#include "paper/look.h"
#include "paper/print_options.h"

namespace paper {

struct PageFrame {
    double width = 0, height = 0;  ///< the sheet of paper, in points
    double left = mm(16), right = mm(16), top = mm(14);
    double bottom = mm(20);        ///< the room ends here above the foot of the page
    double footer = mm(10);        ///< the footer's text stands this far above the foot

    double contentWidth() const { return width - left - right; }
    double room() const { return height - top - bottom; }
};

PageFrame pageFrame(PaperSize paper);

}  // namespace paper
