// The pupils of a class against the thirty level-3 questions: in each cell
// how the question went for the pupil at the first try, as a sign and a
// colour (first_try.h). On a wide screen one row per pupil with the thirty
// questions across; on a phone each pupil is a card of ten questions by
// three, every cell with its question's number.
#pragma once

#include <vector>

#include "server/teacher/html.h"
#include "server/teacher/pupil_order.h"

namespace server::pages {

html::Markup questionMatrix(const std::vector<ClassRow>& rows);

}  // namespace server::pages
