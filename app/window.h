// The real window: SDL2 presentation, cairo drawing, one loop; its events
// reach the stage through app/sdl_input.h.
#pragma once

#include "app/core.h"

namespace platform {
class CurlHttp;
class FlagExit;
}  // namespace platform

namespace app {

struct WindowServices {
    platform::CurlHttp& http;
    platform::FlagExit& exit;
};

/// Opens the window and runs until the app exits or the window closes.
/// `frameLimit` > 0 ends the loop after that many presented frames (smoke
/// tests). Returns the process's exit code.
int runWindow(Core& core, WindowServices services, int frameLimit = 0);

}  // namespace app
