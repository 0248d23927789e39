/*
 * Checks how blocks of given heights are laid out on pages, where the first page may have less
 * room than the rest. Each block gets a page slot and a y measured from the top of that page's
 * room.
 */
#include <gtest/gtest.h>

#include "paper/pagination.h"

namespace {

using paper::paginate;

struct Where {
    std::size_t page;
    double y;
    bool operator==(const Where&) const = default;
};

std::vector<Where> places(const std::vector<double>& heights, double first, double room, double gap) {
    std::vector<Where> out;
    for (auto p : paginate(heights, first, room, gap)) out.push_back({p.slot, p.y});
    return out;
}

// The gap is 10, so 50 + 10 + 40 fills the first page's 100 exactly, while 41 makes 101 and moves
// on. No gap is added at the top of a page.
TEST(Pagination, BlocksStackWithTheirGapsAndNeverSplit) {
    struct Case {
        const char* what;
        std::vector<double> heights;
        double first, room;
        std::vector<Where> expected;
    } cases[] = {
        {"all on the first page", {30, 40}, 100, 200, {{0, 0}, {0, 40}}},
        {"one exactly filling what is left", {50, 40}, 100, 200, {{0, 0}, {0, 60}}},
        {"one a point too tall goes on", {50, 41}, 100, 200, {{0, 0}, {1, 0}}},
        {"the first page's smaller room", {120}, 100, 200, {{1, 0}}},
        {"taller than a page: alone on one", {10, 300, 10}, 100, 200, {{0, 0}, {1, 0}, {2, 0}}},
        {"the next pages' whole room", {90, 150, 40}, 100, 200, {{0, 0}, {1, 0}, {1, 160}}},
        {"nothing", {}, 100, 200, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(places(c.heights, c.first, c.room, 10), c.expected) << c.what;
}

TEST(Pagination, CountsItsPages) {
    // An empty list still counts as one page.
    EXPECT_EQ(paper::slotCount(paginate({}, 100, 200, 10)), 1u);
    EXPECT_EQ(paper::slotCount(paginate({90, 150, 40}, 100, 200, 10)), 2u);
}

}  // namespace
