// SDL's events turned into the stage's input, in one place: the window
// hands every event here and is told only what is its own business.
#pragma once

#include <SDL.h>

#include "stage/stage.h"

namespace app {

/// What the window does after an event has reached the stage.
struct Delivered {
    bool quit = false;              ///< the window closed, or the back key's own action was not prevented
    bool toggleFullscreen = false;  ///< F11, which the stage never sees
    bool pointerMoved = false;      ///< the pointer moved over the window
    bool exposed = false;           ///< the window's pixels must be shown again in full
};

/// Delivers one SDL event to the stage: the pointer (left button only) in
/// stage coordinates through the window's letterbox, the wheel, the keys
/// and typed text. `window` is the one the event came from; pointer
/// positions are read with its size and surface as they are now.
Delivered deliver(const SDL_Event& event, SDL_Window* window, stage::Stage& stage);

}  // namespace app
