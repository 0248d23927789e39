// Carrying a piece with the keys instead of the pointer: Space or Enter on
// the focused piece picks it up, the arrows move it from place to place
// (Right and Down to the next, Left and Up to the one before), Space or
// Enter puts it down, and Escape puts it back where it was picked up. The
// picking up and the putting down are the exercise's own steps, those of a
// drag's press and release, so that a piece put down by the keys is judged
// as one dropped by the pointer at the same place.
#pragma once

#include <functional>
#include <vector>

#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace level1 {

class KeyCarry {
public:
    struct Steps {
        std::function<void()> pickUp;  ///< as the pointer's press, without the drag
        std::function<void()> drop;    ///< as the pointer's release where the piece is
        /// The places a piece is moved over, in its parent's coordinates.
        std::function<std::vector<stage::Point>()> places;
    };

    /// Wires the piece's keys (once per piece; wiring again replaces).
    void wire(stage::Node& piece, Steps steps);
    /// The piece being carried, or null.
    const stage::Node* carried() const { return carried_; }
    /// Forgets a carry without putting the piece down (a new exercise).
    void reset() { carried_ = nullptr; }

private:
    void pickUp(stage::Node& piece, const Steps& steps);
    void putDown(const Steps& steps);
    void move(stage::Node& piece, const Steps& steps, int step);

    stage::Node* carried_ = nullptr;
    int at_ = -1;  // the place it was last moved to, or -1
    stage::Point from_{};
};

}  // namespace level1
