// Which page each block of a document goes on: blocks are stacked from the
// top, a gap between them, and never split; one that does not fit in what
// is left of a page starts the next.
#pragma once

#include <cstddef>
#include <vector>

namespace paper {

struct Placed {
    std::size_t page = 0;  ///< from 0
    double y = 0;          ///< from the top of the page's room
};

/// The first page has `firstRoom` (its header takes the rest), the others
/// `room`. A block taller than a whole page stands alone on a page of its
/// own, from the top.
std::vector<Placed> paginate(const std::vector<double>& heights, double firstRoom, double room, double gap);

/// How many pages the placements take.
std::size_t pageCount(const std::vector<Placed>& placed);

}  // namespace paper
