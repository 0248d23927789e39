// Which of SDL's video drivers the window may try. SDL tries Wayland after
// X11 even when no Wayland display is named, and libwayland then writes
// "error: XDG_RUNTIME_DIR is invalid or not set in the environment." on the
// terminal of a computer without a display (a server, a container, a
// console), above the app's own message that it cannot open a window.
#pragma once

namespace app {

/// The list for SDL_HINT_VIDEODRIVER, or null to leave SDL's own choice:
/// when SDL_VIDEODRIVER is set (its choice stands) or a Wayland display is
/// named. Otherwise SDL's Linux drivers without Wayland.
const char* videoDrivers(const char* sdlVideoDriver, const char* waylandDisplay);

}  // namespace app
