// Exercises 8 and 9: four numbered pieces are dragged into a diagram of two
// overlapping sets (left only, both, right only): the divisors of two
// numbers in exercise 8, their multiples in exercise 9. The smaller
// number's set is on the left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level1/key_carry.h"
#include "level1/rules/diagram.h"
#include "level1/sheet.h"
#include "stage/geometry.h"
#include "stage/pending_step.h"

namespace level1 {

/// Scale and y of the k-th piece (from 0) of a stack of 2, 3 or 4.
struct StackSlot {
    double scale, y;
};
StackSlot stackSlot(int count, int k);

class DiagramExercise : public Exercise {
public:
    static constexpr int pieces = diagramPieces;
    /// The pieces' starting row, relative to the diagram's anchor.
    static constexpr std::array<stage::Point, pieces> posxBT{{{-142.05, 87.25}, {-50.3, 87.25}, {41.5, 87.25}, {133.25, 87.25}}};

    DiagramExercise(Sheet& sheet, DiagramKind kind);

    void wire() override;
    void generate() override;  // a new pair; the pieces back on their row with new numbers
    void pickUp(int piece, bool dragging);
    void dropIt(int piece, bool dragging);
    void acertaPP();  // every piece dropped again where it lies: placed and stacked
    void btver_F();
    void btcor_F();

    int first() const { return a_; }
    int second() const { return b_; }
    /// Where piece 1 … 4 starts, in the sheet's coordinates.
    stage::Point start(int piece) const;
    std::string pieceName(int piece) const;
    std::string regionName(Region region) const;

private:
    stage::Clip& piece(int i);
    stage::Node& region(Region r);
    int numberOn(int piece);
    /// The pieces that overlap a region, in piece order.
    std::vector<int> piecesIn(Region r);
    void restack(Region r);
    Region firstRegionOf(int piece);
    void placeOn(int piece, Region r);
    /// The correction's timed re-layouts, `steps` of them still to come.
    void settle(int steps);
    std::string name(const std::string& prefix, const std::string& suffix = "") const;

    Sheet& sheet_;
    DiagramKind kind_;
    int k_;  // 8 or 9
    CheckCycle cycle_;
    int a_ = 0, b_ = 0;  // the pair drawn, in the order drawn
    stage::Point origin_{};
    std::array<stage::Point, pieces> stored_{};
    KeyCarry keys_;  // where each piece was last put, to go back to
    stage::PendingStep relayout_;  // the next of the correction's re-layouts
};

}  // namespace level1
