#include "app/video_drivers.h"

namespace app {

const char* videoDrivers(const char* sdlVideoDriver, const char* waylandDisplay) {
    if (sdlVideoDriver && *sdlVideoDriver) return nullptr;
    if (waylandDisplay && *waylandDisplay) return nullptr;
    // "offscreen" last, as SDL has it: the window tells that it draws
    // nowhere and says there is no display.
    return "x11,kmsdrm,offscreen";
}

}  // namespace app
