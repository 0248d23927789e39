// The colouring grid `quadriculas`: 96 cells `boxPC1` to `boxPC96` that a
// touch tints red, then white, red, white...
#pragma once

#include "stage/clip.h"

namespace lessons {

class ColouringGrid {
public:
    static constexpr int cellCount = 96;

    explicit ColouringGrid(stage::Clip& grid);

    /// A press on cell n: red unless it is red already, then white.
    void buttonAction(int cell);

private:
    /// Gives every cell the hand cursor and its press; runs each time a
    /// grid is made.
    void setUp();

    stage::Clip& grid_;
};

}  // namespace lessons
