// The real window: SDL2 presentation, cairo drawing, one loop; its events
// reach the stage through app/sdl_input.h.
//
// The window opens on the start screen (layout/start.xml: the spinner
// alone) while the layout loads on a thread of its own; the app's stage
// takes over once it is loaded and its first frame is drawn ahead. What a
// frame will need later (fonts, the sound device's set-up, the art of the
// screens to come) is prepared while nothing moves.
#pragma once

#include <string>

#include "app/core.h"
#include "app/layout_load.h"

namespace platform {
class CurlHttp;
class FlagExit;
class SdlSound;
}  // namespace platform

namespace app {

struct WindowServices {
    platform::CurlHttp& http;
    platform::FlagExit& exit;
    platform::SdlSound& sound;
};

struct WindowOptions {
    std::string layoutDir;
    /// > 0: end the loop after that many presented frames (smoke tests and
    /// the start-up benchmark) and print the time to the first present.
    int frameLimit = 0;
    /// Not empty: one line per present in this file (frame benchmarks).
    std::string frameLog;
    /// Where the window's size and fullscreen state are kept between runs
    /// (app/window_state.h); empty: not kept.
    std::string configFolder;
};

/// Opens the window, starts `core` with the layout of `load`, and runs until
/// the app exits or the window closes. Returns the process's exit code: 2
/// for a broken layout (its errors printed), 1 without a window.
int runWindow(Core& core, LayoutLoad& load, WindowServices services, const WindowOptions& options);

}  // namespace app
