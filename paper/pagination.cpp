#include "paper/pagination.h"

namespace paper {

std::vector<Placed> paginate(const std::vector<double>& heights, double firstRoom, double room, double gap) {
    std::vector<Placed> out;
    std::size_t page = 0;
    double y = 0;
    double limit = firstRoom;
    bool empty = true;  // nothing placed on this page yet
    for (double h : heights) {
        double at = empty ? y : y + gap;
        // Only a whole page of its own keeps a block that does not fit.
        if (at + h > limit && !(empty && limit == room)) {
            ++page;
            y = 0;
            at = 0;
            limit = room;
        }
        out.push_back({page, at});
        y = at + h;
        empty = false;
    }
    return out;
}

std::size_t pageCount(const std::vector<Placed>& placed) { return placed.empty() ? 1 : placed.back().page + 1; }

}  // namespace paper
