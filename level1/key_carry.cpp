#include "level1/key_carry.h"

#include <cmath>
#include <limits>

#include "stage/node.h"

namespace level1 {

namespace {

bool isPick(const stage::Event& e) {
    return e.key == stage::Key::Enter || (e.key == stage::Key::Character && e.charCode == ' ');
}

int stepOf(stage::Key key) {
    switch (key) {
        case stage::Key::Right:
        case stage::Key::Down: return 1;
        case stage::Key::Left:
        case stage::Key::Up: return -1;
        default: return 0;
    }
}

/// The place nearest to a point, or -1 when there are none.
int nearest(const std::vector<stage::Point>& places, stage::Point p) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < places.size(); ++i) {
        double d = std::hypot(places[i].x - p.x, places[i].y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

}  // namespace

void KeyCarry::wire(stage::Node& piece, Steps steps) {
    piece.on(stage::EventType::KeyDown, [this, &piece, steps](stage::Event& e) {
        const bool carrying = carried_ == &piece;
        if (isPick(e)) {
            e.preventDefault();  // no click: a press would start a drag
            if (carrying) putDown(steps);
            else if (piece.mouseEnabled()) pickUp(piece, steps);  // a piece locked by the correction stays
        } else if (carrying && stepOf(e.key) != 0) {
            e.preventDefault();  // the arrows move the piece, not the focus
            move(piece, steps, stepOf(e.key));
        } else if (carrying && e.key == stage::Key::Escape) {
            e.preventDefault();
            piece.setPosition(from_.x, from_.y);
            putDown(steps);
        }
    }, "keyCarry");
    // Leaving the piece (Tab, a pointer press) puts it down where it is.
    piece.on(stage::EventType::FocusOut, [this, &piece, steps](stage::Event&) {
        if (carried_ == &piece) putDown(steps);
    }, "keyCarryPutDown");
}

void KeyCarry::pickUp(stage::Node& piece, const Steps& steps) {
    carried_ = &piece;
    steps.pickUp();
    from_ = {piece.x(), piece.y()};
    // On a place, the arrows go on from it; elsewhere to the first or last.
    auto places = steps.places();
    at_ = nearest(places, from_);
    if (at_ >= 0 && std::hypot(places[std::size_t(at_)].x - from_.x, places[std::size_t(at_)].y - from_.y) > 1)
        at_ = -1;
}

void KeyCarry::putDown(const Steps& steps) {
    carried_ = nullptr;
    steps.drop();
}

void KeyCarry::move(stage::Node& piece, const Steps& steps, int step) {
    auto places = steps.places();
    if (places.empty()) return;
    const int n = int(places.size());
    if (at_ < 0) at_ = step > 0 ? 0 : n - 1;
    else at_ = (at_ + step + n) % n;
    piece.setPosition(places[std::size_t(at_)].x, places[std::size_t(at_)].y);
}

}  // namespace level1
