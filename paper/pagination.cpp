#include "paper/pagination.h"

namespace paper {

std::vector<Placed> paginate(const std::vector<double>& heights, double firstRoom, double room, double gap,
                             std::size_t firstSlots) {
    std::vector<Placed> out;
    std::size_t slot = 0;
    double y = 0;  // the bottom of the last block in the slot
    double limit = firstRoom;
    bool empty = true;  // nothing placed in this slot yet
    for (double h : heights) {
        double at = empty ? 0 : y + gap;
        // Only a whole slot of its own keeps a block that does not fit.
        while (at + h > limit && !(empty && limit == room)) {
            ++slot;
            at = 0;
            empty = true;
            limit = slot < firstSlots ? firstRoom : room;
        }
        out.push_back({slot, at});
        y = at + h;
        empty = false;
    }
    return out;
}

std::size_t slotCount(const std::vector<Placed>& placed) { return placed.empty() ? 1 : placed.back().slot + 1; }

}  // namespace paper
