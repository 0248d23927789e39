/*
 * Sets only the page size, in points; the margins keep the defaults of the frame.
 */
#include "paper/page_frame.h"

namespace paper {

PageFrame pageFrame(PaperSize paper) {
    PageFrame frame;
    if (paper == PaperSize::Letter) {
        frame.width = 8.5 * 72;
        frame.height = 11 * 72;
    } else {
        frame.width = mm(210);
        frame.height = mm(297);
    }
    return frame;
}

}  // namespace paper
