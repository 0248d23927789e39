/*
 * Builds the numbers for a two-set diagram and decides where each one belongs. drawDiagram redraws
 * a pair until diagramCandidates lists enough numbers and regionOf puts at least two of them in
 * the middle. drawDiagramItem then takes four of that list at random. regionOf orders the pair
 * itself, so a and b may come in either order.
 */
#include "level1/rules/diagram.h"

#include <algorithm>

namespace level1 {

namespace {

// Whichever number stands right of the % must not be 0: v for divisors, n for multiples. regionOf
// turns away v <= 0 before it calls this.
bool inSet(DiagramKind kind, int v, int n) { return kind == DiagramKind::Divisors ? n % v == 0 : v % n == 0; }

}  // namespace

std::vector<int> diagramCandidates(DiagramKind kind, int a, int b) {
    std::vector<int> out;
    if (kind == DiagramKind::Divisors) {
        // Starting at 3 leaves out 1 and 2. For 12 and 18 the list is 3, 4, 6, 9.
        for (int d = 3; d < std::max(a, b); ++d)
            if (d != a && d != b && (a % d == 0 || b % d == 0)) out.push_back(d);
    } else {
        for (int m = std::min(a, b); m <= a * b; ++m)
            if (m % a == 0 || m % b == 0) out.push_back(m);
    }
    return out;
}

Region regionOf(DiagramKind kind, int v, int a, int b) {
    if (v <= 0) return Region::None;
    int s = std::min(a, b), l = std::max(a, b);
    bool small = inSet(kind, v, s), large = inSet(kind, v, l);
    if (small && large) return Region::Middle;
    if (small) return Region::Left;
    if (large) return Region::Right;
    return Region::None;
}

DiagramDraw drawDiagram(common::Random& random, DiagramKind kind) {
    DiagramDraw d;
    while (true) {
        if (kind == DiagramKind::Divisors) {
            d.a = random.number(6, 140);
            d.b = random.number(6, 140);
        } else {
            d.a = random.number(2, 30);
            d.b = random.number(2, 30);
        }
        d.candidates = diagramCandidates(kind, d.a, d.b);
        auto both = std::count_if(d.candidates.begin(), d.candidates.end(),
                                  [&](int v) { return regionOf(kind, v, d.a, d.b) == Region::Middle; });
        // The common multiples up to a × b number gcd(a, b), so a pair without a common factor has
        // one and is redrawn; 4 and 6 pass with 12 and 24.
        bool accepted = both >= 2 && (kind == DiagramKind::Multiples || d.a != d.b);
        // Some accepted pairs (15 and 45, 2 and 2, …) have fewer than four
        // candidates: draw again so that every piece carries a number.
        if (accepted && d.candidates.size() >= std::size_t(diagramPieces)) return d;
    }
}

DiagramItem drawDiagramItem(common::Random& random, DiagramKind kind) {
    DiagramDraw draw = drawDiagram(random, kind);
    random.shuffle(draw.candidates);
    DiagramItem item{draw.a, draw.b, {}};
    // Relies on drawDiagram returning at least four candidates; with fewer, the copy would read
    // past the end.
    std::copy_n(draw.candidates.begin(), item.pieces.size(), item.pieces.begin());
    std::sort(item.pieces.begin(), item.pieces.end());
    return item;
}

bool hardDiagram(DiagramKind kind, int a, int b) {
    return kind == DiagramKind::Divisors ? (a > 100 || b > 100) : a * b > 200;
}

std::string diagramCaption(DiagramKind kind, int n) {
    return (kind == DiagramKind::Divisors ? "divisores de " : "Múltiplos de ") + std::to_string(n);
}

}  // namespace level1
