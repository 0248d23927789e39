/*
 * Picks the base folder from the environment and appends the platform's own part, without creating
 * anything.
 */
#include "server/data_folder.h"

#include <cstdlib>

namespace server {

std::filesystem::path defaultDataFolder() {
    std::filesystem::path base;
    // A relative or empty XDG_DATA_HOME is passed over, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "multiplos" / "platform";
}

}  // namespace server
