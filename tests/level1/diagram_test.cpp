/*
 * Covers the sorting of numbers into a diagram of two sets, the divisors or the multiples of a
 * pair of numbers. The first tests check the number logic: which candidates a pair yields, the
 * region each belongs to, which pairs are drawn and how a stack is laid out. The Diagram fixture
 * then runs the same tests on exercises 8 and 9, reading numbers and captions from the sheet and
 * asking regionOf where a piece belongs. Time is moved on by hand to observe the glides and the
 * delayed layout.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "level1/diagram.h"
#include "level1_support.h"

using level1::DiagramKind;
using level1::Region;

namespace {

// Collects d together with n / d, so the loop can stop at the square root: 12 gives 1 and 12, 2
// and 6, 3 and 4. The set keeps the root of a square number once.
std::set<int> divisorsByPairs(int n) {
    std::set<int> out;
    for (int d = 1; d * d <= n; ++d)
        if (n % d == 0) out.insert({d, n / d});
    return out;
}

// The candidates found another way: the two divisor sets (or the two lists
// of multiples) joined, then trimmed.
std::vector<int> expectedCandidates(DiagramKind kind, int a, int b) {
    // For 12 and 18 the joined divisors 1, 2, 3, 4, 6, 9, 12, 18 are trimmed to 3, 4, 6, 9. For
    // multiples the pair itself stays in and the lists run up to the product, so those of 4 and 6
    // end at 24.
    std::set<int> all;
    if (kind == DiagramKind::Divisors) {
        for (int n : {a, b})
            for (int d : divisorsByPairs(n)) all.insert(d);
        std::erase_if(all, [&](int d) { return d < 3 || d == a || d == b || d >= std::max(a, b); });
    } else {
        for (int n : {a, b})
            for (int m = n; m <= a * b; m += n)
                if (m >= std::min(a, b)) all.insert(m);
    }
    return {all.begin(), all.end()};
}

}  // namespace

TEST(DiagramCandidates, TheExamplePairs) {
    EXPECT_EQ(level1::diagramCandidates(DiagramKind::Divisors, 12, 18), (std::vector<int>{3, 4, 6, 9}));
    EXPECT_EQ(level1::diagramCandidates(DiagramKind::Multiples, 4, 4), (std::vector<int>{4, 8, 12, 16}));
    EXPECT_EQ(level1::diagramCandidates(DiagramKind::Multiples, 4, 6), (std::vector<int>{4, 6, 8, 12, 16, 18, 20, 24}));
    // Left belongs to the smaller number and right to the larger, whichever comes first in the
    // call: 4 divides 12 but not 18, so it is on the left for 12, 18 and for 18, 12.
    struct Case {
        DiagramKind kind;
        int a, b, v;
        Region region;
    } cases[] = {
        {DiagramKind::Divisors, 12, 18, 3, Region::Middle},  {DiagramKind::Divisors, 12, 18, 6, Region::Middle},
        {DiagramKind::Divisors, 12, 18, 4, Region::Left},    {DiagramKind::Divisors, 18, 12, 4, Region::Left},
        {DiagramKind::Divisors, 12, 18, 9, Region::Right},   {DiagramKind::Divisors, 12, 18, 5, Region::None},
        {DiagramKind::Multiples, 4, 6, 12, Region::Middle},  {DiagramKind::Multiples, 6, 4, 24, Region::Middle},
        {DiagramKind::Multiples, 4, 6, 8, Region::Left},     {DiagramKind::Multiples, 4, 6, 18, Region::Right},
        {DiagramKind::Multiples, 4, 4, 16, Region::Middle},
    };
    for (const auto& c : cases) EXPECT_EQ(level1::regionOf(c.kind, c.v, c.a, c.b), c.region) << c.a << " " << c.b << " " << c.v;
}

TEST(DiagramDraw, EveryPieceGetsANumberOfTheRightKind) {
    for (DiagramKind kind : {DiagramKind::Divisors, DiagramKind::Multiples}) {
        common::Random random(kind == DiagramKind::Divisors ? 81 : 83);
        for (int i = 0; i < 5000; ++i) {
            auto d = level1::drawDiagram(random, kind);
            ASSERT_EQ(d.candidates, expectedCandidates(kind, d.a, d.b)) << d.a << " " << d.b;
            ASSERT_GE(d.candidates.size(), 4u) << d.a << " " << d.b;
            int both = 0;
            for (int v : d.candidates) both += level1::regionOf(kind, v, d.a, d.b) == Region::Middle;
            ASSERT_GE(both, 2);
            if (kind == DiagramKind::Divisors) {
                // Two equal numbers are ruled out for divisors; for multiples no such demand is
                // made.
                ASSERT_NE(d.a, d.b);
                ASSERT_TRUE(d.a >= 6 && d.a <= 140 && d.b >= 6 && d.b <= 140);
            } else {
                ASSERT_TRUE(d.a >= 2 && d.a <= 30 && d.b >= 2 && d.b <= 30);
            }
        }
    }
}

TEST(DiagramDraw, ThePairsWithTooFewCandidatesHaveFewerThanFour) {
    // Accepted by the two-in-the-middle rule, yet short of numbers: drawn again.
    std::pair<int, int> divisors[] = {{15, 45}, {15, 75}, {16, 32}, {16, 64}, {18, 27}, {21, 63},
                                      {27, 81}, {32, 64}, {33, 99}, {39, 117}, {50, 125}};
    // 15 and 45 yield 3, 5 and 9: two of them divide both numbers, yet three are too few for four
    // pieces. The order of the pair must not matter.
    for (auto [a, b] : divisors) {
        EXPECT_LT(level1::diagramCandidates(DiagramKind::Divisors, a, b).size(), 4u) << a << " " << b;
        EXPECT_LT(level1::diagramCandidates(DiagramKind::Divisors, b, a).size(), 4u) << b << " " << a;
    }
    // 2 and 2 stop at their product and yield 2 and 4; 3 and 3 yield 3, 6 and 9.
    EXPECT_LT(level1::diagramCandidates(DiagramKind::Multiples, 2, 2).size(), 4u);
    EXPECT_LT(level1::diagramCandidates(DiagramKind::Multiples, 3, 3).size(), 4u);
}

TEST(DiagramStack, ScalesAndRowsByCount) {
    struct Case {
        // Here count is the size of the stack and k the row, counted from 0 at the smallest y. The
        // fuller the stack, the smaller its pieces.
        int count, k;
        double scale, y;
    } cases[] = {{2, 0, 0.8, 210},   {2, 1, 0.8, 263},   {3, 0, 0.6, 198.5}, {3, 1, 0.6, 236.5},
                 {3, 2, 0.6, 275.5}, {4, 0, 0.4, 193.6}, {4, 3, 0.4, 277.5}};
    for (const auto& c : cases) {
        auto slot = level1::stackSlot(c.count, c.k);
        EXPECT_EQ(slot.scale, c.scale);
        EXPECT_EQ(slot.y, c.y);
    }
}

namespace {

// The parameter is the exercise number and is part of the node names: in exercise 8 the second
// piece is bt82 and the check button btver8.
struct Diagram : level1test::SheetOn, ::testing::WithParamInterface<int> {
    int k() { return GetParam(); }
    std::string piece(int i) { return "bt" + std::to_string(k()) + std::to_string(i); }
    std::string name(const char* prefix) { return prefix + std::to_string(k()); }
    int number(int i) { return std::stoi(text(piece(i) + ".txt")); }
    // Strips the words from a caption, so "divisores de 12" becomes 12; which is 1 for the smaller
    // number and 2 for the larger.
    int caption(int which) {
        return std::stoi(std::regex_replace(text("fatores" + std::to_string(k()) + std::to_string(which)),
                                            std::regex(R"(\D*(\d+))"), "$1"));
    }
    Region belongs(int i) {
        return level1::regionOf(k() == 8 ? DiagramKind::Divisors : DiagramKind::Multiples, number(i), caption(1), caption(2));
    }
    // Region::None has no name of its own here and would come out as the right-hand region, so
    // callers must pass a real region.
    std::string regionName(Region r) {
        return (r == Region::Left ? "esq0" : r == Region::Middle ? "meio0" : "dir0") + std::to_string(k());
    }
    // The table holds offsets from the diagrama anchor and counts from 0, while pieces count from
    // 1.
    stage::Point start(int i) {
        auto o = sheet().anchor("diagrama");
        auto p = level1::DiagramExercise::posxBT[std::size_t(i - 1)];
        return {o.x + p.x, o.y + p.y};
    }
    // Lets go a few units off the region's own position, so a piece found exactly on it must have
    // been snapped there.
    void dropOn(int i, Region r, double dx = 6) {
        auto& region = node(regionName(r));
        drag(piece(i), region.x() + dx, region.y() + 9);
    }
    Region other(Region r) { return r == Region::Middle ? Region::Left : Region::Middle; }
};

}  // namespace

TEST_P(Diagram, GeneratedOnTheStartingRowWithCaptionsSmallerFirst) {
    open(k(), 2);
    EXPECT_LE(caption(1), caption(2));
    std::string word = k() == 8 ? "divisores de " : "Múltiplos de ";
    EXPECT_EQ(text(name("fatores") + "1"), word + std::to_string(caption(1)));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(node(piece(i)).x(), start(i).x);
        EXPECT_EQ(node(piece(i)).y(), start(i).y);
        EXPECT_NE(belongs(i), Region::None);
        if (i > 1) {
            EXPECT_LT(number(i - 1), number(i));
        }
    }
    EXPECT_EQ(text(name("msgT")), "");
    EXPECT_FALSE(shown(name("certo0")));
}

TEST_P(Diagram, PiecesStackInARegion) {
    open(k(), 3);
    dropOn(1, Region::Left);
    EXPECT_EQ(node(piece(1)).x(), node(regionName(Region::Left)).x());
    EXPECT_EQ(node(piece(1)).y(), node(regionName(Region::Left)).y());
    EXPECT_EQ(node(piece(1)).scaleX(), 1);
    dropOn(3, Region::Left, -10);
    EXPECT_EQ(node(piece(1)).y(), 210);
    EXPECT_EQ(node(piece(3)).y(), 263);
    EXPECT_EQ(node(piece(1)).scaleX(), 0.8);
    // A stack is ordered by piece number, not by time of arrival: piece 2 is dropped last, yet
    // takes the middle row.
    dropOn(2, Region::Left);
    EXPECT_EQ(node(piece(1)).y(), 198.5);
    EXPECT_EQ(node(piece(2)).y(), 236.5);
    EXPECT_EQ(node(piece(3)).y(), 275.5);
    EXPECT_EQ(node(piece(2)).scaleX(), 0.6);
    // Taking one away: the next press re-lays the region out for the two left.
    dropOn(2, Region::Right);
    // This press triggers the re-layout; the drop lands outside the work area, so piece 4 joins no
    // region.
    drag(piece(4), 900, 300);
    EXPECT_EQ(node(piece(1)).y(), 210);
    EXPECT_EQ(node(piece(3)).y(), 263);
    EXPECT_EQ(node(piece(2)).x(), node(regionName(Region::Right)).x());
    EXPECT_EQ(node(piece(2)).scaleX(), 1);
}

TEST_P(Diagram, ADropOutsideTheWorkAreaGoesBack) {
    open(k(), 4);
    drag(piece(2), 900, 350);
    EXPECT_EQ(node(piece(2)).x(), start(2).x);
    EXPECT_EQ(node(piece(2)).y(), start(2).y);
    // Once placed, a piece returns to its region and not to the starting row.
    dropOn(2, Region::Middle);
    drag(piece(2), 900, 350);
    EXPECT_EQ(node(piece(2)).x(), node(regionName(Region::Middle)).x());
}

TEST_P(Diagram, AWrongCheckSendsWrongPiecesBackAndLeavesTheRowAlone) {
    open(k(), 5);
    // piece 1 in a wrong region, piece 2 right, pieces 3 and 4 left on the starting row
    dropOn(1, other(belongs(1)));
    dropOn(2, belongs(2));
    // Read from the node because piece 2 may share its region with piece 1 and then sit in a
    // stack; the check must leave it there either way.
    stage::Point placed{node(piece(2)).x(), node(piece(2)).y()};
    click(name("btver"));
    EXPECT_EQ(text(name("msgT")), "Tenta outra vez!");
    EXPECT_FALSE(shown(name("certo0")));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    app.advance(1);
    EXPECT_NE(node(piece(1)).y(), start(1).y) << "still gliding";
    app.advance(1);
    EXPECT_EQ(node(piece(1)).x(), start(1).x);
    EXPECT_EQ(node(piece(1)).y(), start(1).y);
    EXPECT_EQ(node(piece(2)).x(), placed.x);
    EXPECT_EQ(node(piece(2)).y(), placed.y);
    EXPECT_EQ(node(piece(3)).x(), start(3).x) << "a piece in no region is wrong and stays";
    EXPECT_TRUE(on(name("btver")));
}

TEST_P(Diagram, EveryPieceInItsRegionIsRight) {
    open(k(), 6);
    for (int i = 1; i <= 4; ++i) dropOn(i, belongs(i));
    click(name("btver"));
    EXPECT_EQ(text(name("msgT")), "Parabéns!!!");
    EXPECT_TRUE(shown(name("certo0")));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_FALSE(on(name("btver")));
    EXPECT_FALSE(on(name("btcor")));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(node(piece(i)).mouseEnabled());
}

TEST_P(Diagram, TheCorrectionSettlesThePiecesInFourSteps) {
    open(k(), 7);
    // Three checks with the pieces still on the starting row are wrong and lead up to the
    // correction.
    for (int check = 0; check < 3; ++check) click(name("btver"));
    int before = reports();
    sounds();
    click(name("btcor"));
    // Right after the click, pieces of the same region lie exactly on top of one another; the
    // stacking follows in the timed steps.
    for (int i = 1; i <= 4; ++i) {
        auto& region = node(regionName(belongs(i)));
        EXPECT_EQ(node(piece(i)).x(), region.x());
        EXPECT_EQ(node(piece(i)).y(), region.y()) << "both coordinates set at once";
    }
    EXPECT_EQ(text(name("msgT")), "Tenta outra vez!");
    app.advance(0.21);
    EXPECT_EQ(text(name("msgT")), "") << "emptied by the first re-layout";
    app.advance(0.7);
    std::map<Region, std::vector<int>> stacks;
    // Pieces are added in number order, so an index in the list is also the row in the stack.
    for (int i = 1; i <= 4; ++i) stacks[belongs(i)].push_back(i);
    for (auto& [region, pieces] : stacks) {
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            auto& p = node(piece(pieces[j]));
            auto slot = level1::stackSlot(int(pieces.size()), int(j));
            EXPECT_EQ(p.scaleX(), slot.scale);
            // A lone piece keeps the region's own y instead of a stack row.
            EXPECT_EQ(p.y(), pieces.size() == 1 ? node(regionName(region)).y() : slot.y);
        }
    }
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(sounds().empty());
}

TEST_P(Diagram, TheCorrectionsStepsStopWhenThePupilMovesOn) {
    open(k(), 8);
    for (int check = 0; check < 3; ++check) click(name("btver"));
    click(name("btcor"));
    // Leaves the frame while steps are still pending; the second that follows is longer than the
    // 0.91 seconds after which the previous test finds the layout settled.
    sheet().gotoAndStop(1);
    app.advance(1);  // would re-lay out pieces that are no longer there
    EXPECT_EQ(sheet().currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(DivisorsAndMultiples, Diagram, ::testing::Values(8, 9),
                         [](const auto& info) { return info.param == 8 ? "Divisors" : "Multiples"; });
