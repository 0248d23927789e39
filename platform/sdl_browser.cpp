/*
 * Checks the address's prefix, case-sensitively, before handing it to SDL, and ignores the window.
 */
#include "platform/sdl_browser.h"

#include <SDL.h>

namespace platform {

void SdlBrowser::open(const std::string& url, Window) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (web) SDL_OpenURL(url.c_str());
}

}  // namespace platform
