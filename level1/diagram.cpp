/*
 * Lets four numbered pieces be dragged, or moved by the keys, into the three regions of a diagram,
 * then judges or corrects where they lie. Which region a piece is in is not recorded: hit tests
 * against the regions find it each time, so the piece's position is itself the state. pickUp and
 * dropIt move a piece and lay out the regions, btver_F reads the regions back, and btcor_F places
 * the pieces and leaves the stacking to settle. wire has to run before generate, because it reads
 * the origin that the starting row is measured from.
 */
#include "level1/diagram.h"

#include <algorithm>

#include "common/text.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

namespace {

// Pieces in a region: the scale of each and the y of each, by count.
constexpr double stackScale[] = {1, 1, 0.8, 0.6, 0.4};
// The row is the count and the column the place in the stack; rows 0 and 1 are empty because
// stackSlot answers a count of 1 before it reads the table. The values are relative to the
// diagram's anchor, so restack adds origin_.y.
constexpr double stackY[5][4] = {
    {},
    {},
    {210, 263},
    {198.5, 236.5, 275.5},
    {193.6, 221.5, 249.5, 277.5},
};

constexpr Region regions[] = {Region::Left, Region::Middle, Region::Right};

}  // namespace

StackSlot stackSlot(int count, int k) {
    // Arguments out of range are pulled into the tables: count 3 with k 1 gives scale 0.6 and y
    // 236.5, and count 3 with k 5 gives the last place, 275.5.
    count = std::clamp(count, 1, 4);
    if (count == 1) return {1, 0};
    return {stackScale[count], stackY[count][std::clamp(k, 0, count - 1)]};
}

DiagramExercise::DiagramExercise(Sheet& sheet, DiagramKind kind)
    : sheet_(sheet), kind_(kind), k_(int(kind)),
      cycle_(sheet, "btver" + std::to_string(int(kind)), "btcor" + std::to_string(int(kind))) {}

std::string DiagramExercise::name(const std::string& prefix, const std::string& suffix) const {
    return prefix + std::to_string(k_) + suffix;
}
std::string DiagramExercise::pieceName(int i) const { return name("bt", std::to_string(i)); }
std::string DiagramExercise::regionName(Region r) const {
    switch (r) {
        case Region::Left: return name("esq0");
        case Region::Middle: return name("meio0");
        default: return name("dir0");
    }
}
stage::Point DiagramExercise::start(int i) const {
    auto p = posxBT[std::size_t(i - 1)];
    return {origin_.x + p.x, origin_.y + p.y};
}
stage::Clip& DiagramExercise::piece(int i) { return sheet_.get<stage::Clip>(pieceName(i)); }
stage::Node& DiagramExercise::region(Region r) { return sheet_.get(regionName(r)); }
int DiagramExercise::numberOn(int i) { return common::readInt(piece(i).get<stage::TextField>("txt")); }

void DiagramExercise::wire() {
    origin_ = sheet_.clip().anchor("diagrama");
    for (int i = 1; i <= pieces; ++i) {
        piece(i).on(EventType::Press, [this, i](stage::Event&) { pickUp(i, true); }, "pickUp");
        piece(i).on(EventType::Release, [this, i](stage::Event&) { dropIt(i, true); }, "dropIt");
        // By the keys: over the piece's own place in the row and the three regions.
        keys_.wire(piece(i), {[this, i] { pickUp(i, false); }, [this, i] { dropIt(i, false); }, [this, i] {
                                  std::vector<stage::Point> places{start(i)};
                                  for (Region r : {Region::Left, Region::Middle, Region::Right})
                                      places.push_back({region(r).x(), region(r).y()});
                                  return places;
                              }});
    }
    sheet_.get(name("btver")).on(EventType::Click, [this](stage::Event&) { btver_F(); }, name("btver", "_F"));
    sheet_.get(name("btcor")).on(EventType::Click, [this](stage::Event&) { btcor_F(); }, name("btcor", "_F"));
}

void DiagramExercise::generate() {
    sheet_.setText(name("msgT"), "");
    sheet_.show(name("certo0"), false);
    for (int i = 1; i <= pieces; ++i) {
        auto& p = piece(i);
        auto s = start(i);
        p.setPosition(s.x, s.y);
        p.setScale(1);
        // Undoes the lock that a right check or the correction puts on the pieces.
        p.setMouseEnabled(true);
        stored_[std::size_t(i - 1)] = s;
    }
    cycle_.reset();
    keys_.reset();

    DiagramItem draw = drawDiagramItem(sheet_.services().random, kind_);
    a_ = draw.a;
    b_ = draw.b;
    // Only the captions are sorted; a_ and b_ keep the order drawn. A draw of 18 and 12 captions
    // the first set with 12 and the second with 18.
    sheet_.setText(name("fatores", "1"), diagramCaption(kind_, std::min(a_, b_)));
    sheet_.setText(name("fatores", "2"), diagramCaption(kind_, std::max(a_, b_)));

    for (int i = 1; i <= pieces; ++i)
        piece(i).get<stage::TextField>("txt").setText(std::to_string(draw.pieces[std::size_t(i - 1)]));

    sheet_.difficulty(hardDiagram(kind_, a_, b_));
}

std::vector<int> DiagramExercise::piecesIn(Region r) {
    std::vector<int> found;
    auto& area = region(r);
    for (int i = 1; i <= pieces; ++i)
        if (piece(i).hitTestObject(area)) found.push_back(i);
    return found;
}

// Sets only scale and y, so x must already come from placeOn. Places go by piece number, not by
// order of arrival: with pieces 2 and 4 in a region, piece 2 takes y 210 and piece 4 takes y 263,
// both at scale 0.8 and shifted by origin_.y.
void DiagramExercise::restack(Region r) {
    auto found = piecesIn(r);
    int count = int(found.size());
    if (count < 2) return;  // a single piece stays on the region's position
    for (int k = 0; k < count; ++k) {
        auto slot = stackSlot(count, k);
        auto& p = piece(found[std::size_t(k)]);
        p.setScale(slot.scale);
        p.setY(slot.y + origin_.y);
    }
}

void DiagramExercise::placeOn(int i, Region r) {
    auto& area = region(r);
    piece(i).setPosition(area.x(), area.y());
}

void DiagramExercise::dropIt(int i, bool dragging) {
    auto& p = piece(i);
    if (dragging && sheet_.stage().dragging() == &p) sheet_.stage().stopDrag();
    auto& stored = stored_[std::size_t(i - 1)];
    // Let go outside the container, the piece returns to its last stored place and no region is
    // laid out again.
    if (!p.hitTestObject(sheet_.get("container"))) {
        p.setPosition(stored.x, stored.y);
        return;
    }
    // Back to full size before the regions are tested; a piece that ends up alone in its region
    // keeps this size, as restack leaves it untouched.
    p.setScale(1);
    // The loop goes on after a hit, and each later test sees the piece where the last placing and
    // stacking put it. Middle comes first, so a piece lying across Middle and a side is moved to
    // Middle before that side is tested.
    for (Region r : {Region::Middle, Region::Left, Region::Right}) {
        if (!p.hitTestObject(region(r))) continue;
        placeOn(i, r);
        restack(r);
    }
    stored = {p.x(), p.y()};
}

void DiagramExercise::acertaPP() {
    for (int i = 1; i <= pieces; ++i) dropIt(i, false);
}

void DiagramExercise::pickUp(int i, bool dragging) {
    // Runs before the position is stored, so that the place to go back to is a laid-out one. It
    // also closes up a stack that an earlier move left with a gap.
    acertaPP();
    sheet_.setText(name("msgT"), "");
    auto& p = piece(i);
    stored_[std::size_t(i - 1)] = {p.x(), p.y()};
    if (dragging) sheet_.stage().startDrag(p);
}

// A piece that overlaps two regions counts for the first in the order Left, Middle, Right.
Region DiagramExercise::firstRegionOf(int i) {
    for (Region r : regions)
        if (piece(i).hitTestObject(region(r))) return r;
    return Region::None;
}

void DiagramExercise::btver_F() {
    cycle_.countCheck();
    bool anyWrong = false;
    for (int i = 1; i <= pieces; ++i) {
        Region in = firstRegionOf(i);
        if (in == Region::None) {
            anyWrong = true;  // left outside the diagram: wrong, and it stays there
            continue;
        }
        // Pieces in their right region stay put, so after a failed check only the misplaced ones
        // travel back to the row.
        if (in == regionOf(kind_, numberOn(i), a_, b_)) continue;
        anyWrong = true;
        auto s = start(i);
        sheet_.stage().tween(piece(i), 2).x(s.x).y(s.y).ease(stage::Ease::BounceOut);
    }
    if (anyWrong) {
        sheet_.setText(name("msgT"), "Tenta outra vez!");
        sheet_.show(name("certo0"), false);
        sheet_.report(false);
        return;
    }
    sheet_.setText(name("msgT"), "Parabéns!!!");
    sheet_.show(name("certo0"), true);
    sheet_.report(true);
    cycle_.end();
    for (int i = 1; i <= pieces; ++i) piece(i).setMouseEnabled(false);
    acertaPP();
}

void DiagramExercise::btcor_F() {
    for (int i = 1; i <= pieces; ++i) {
        Region r = regionOf(kind_, numberOn(i), a_, b_);
        // Pieces of the same region land on the very same point here; they are spread out only
        // when settle runs acertaPP.
        if (r != Region::None) placeOn(i, r);
    }
    cycle_.end();
    for (int i = 1; i <= pieces; ++i) piece(i).setMouseEnabled(false);
    // Four re-layouts follow, about 0.2, 0.4, 0.6 and 0.8 s after the correction, each one arming
    // the next until steps reaches 1.
    settle(4);
}

void DiagramExercise::settle(int steps) {
    // Each re-layout 0.2 s after the one before. They belong to this showing
    // of the exercise: bound to the visit of its first piece, which the sheet
    // makes afresh whenever it enters the frame, they stop once the pupil
    // moves on to another exercise or leaves the sheet.
    relayout_ = sheet_.stage().wait(0.2, [this, steps] {
        acertaPP();
        sheet_.setText(name("msgT"), "");
        if (steps > 1) settle(steps - 1);
    }, piece(1).visit());
}

}  // namespace level1
