// Where each block of a document goes: blocks are stacked from the top of a
// slot (a page, or a column of one), a gap between them, and never split;
// one that does not fit in what is left of a slot starts the next.
#pragma once

#include <cstddef>
#include <vector>

namespace paper {

struct Placed {
    std::size_t slot = 0;  ///< from 0
    double y = 0;          ///< from the top of the slot's room
};

/// The first `firstSlots` slots (the first page's) have `firstRoom`, since
/// the page's header takes the rest; the others `room`. A block taller than
/// a whole slot stands alone in one, from the top.
std::vector<Placed> paginate(const std::vector<double>& heights, double firstRoom, double room, double gap,
                             std::size_t firstSlots = 1);

/// How many slots the placements take.
std::size_t slotCount(const std::vector<Placed>& placed);

}  // namespace paper
