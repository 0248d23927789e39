// Exercises 8 and 9's rules: the pair of numbers, the numbers the pieces
// carry and the region of the diagram (left only, both, right only) where
// each belongs, for divisors (8) or multiples (9). The smaller number's set
// is on the left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/random.h"

namespace level1 {

/// The numbered pieces an exercise carries.
inline constexpr int diagramPieces = 4;

enum class DiagramKind { Divisors = 8, Multiples = 9 };

enum class Region { None, Left, Middle, Right };

/// The numbers a piece may carry for the pair a, b.
/// Divisors: from 3 up to max(a, b) − 1, not a or b, dividing a or b.
/// Multiples: from min(a, b) up to a × b, multiples of a or b.
std::vector<int> diagramCandidates(DiagramKind kind, int a, int b);

/// The region where v belongs for the pair (the smaller number's set on
/// the left), or None when it belongs to neither set.
Region regionOf(DiagramKind kind, int v, int a, int b);

struct DiagramDraw {
    int a = 0, b = 0;
    std::vector<int> candidates;
};
/// Draws a pair with at least two candidates in both sets and at least
/// four candidates in all (exercise 8 also wants a ≠ b).
DiagramDraw drawDiagram(common::Random& random, DiagramKind kind);

/// What one exercise draws: the pair and the four numbers on the pieces,
/// ascending (four of the candidates, shuffled).
struct DiagramItem {
    int a = 0, b = 0;
    std::array<int, 4> pieces{};
};
DiagramItem drawDiagramItem(common::Random& random, DiagramKind kind);
/// True for a pair the score bar marks as hard: a divisor's number above
/// 100, or multiples whose product is above 200.
bool hardDiagram(DiagramKind kind, int a, int b);
/// The caption of a set: "divisores de 12", "Múltiplos de 4".
std::string diagramCaption(DiagramKind kind, int n);

}  // namespace level1
