// The grid of the thirty level-3 questions on a class page: in each cell
// the question's number and how many of the class's pupils have answered
// it, on a scale of five shades (none, up to a quarter of the class, up to
// half, up to three quarters, more). The number is always written, so the
// grid reads the same without its colours; the question's title shows on
// hover and is part of the cell's text for screen readers.
#pragma once

#include <vector>

#include "server/teacher/html.h"
#include "server/teacher/pupil_order.h"

namespace server::pages {

/// The shade, 0 to 4, of `answered` pupils out of `pupils`.
int shadeOf(int answered, int pupils);

html::Markup questionGrid(const std::vector<ClassRow>& rows);

}  // namespace server::pages
