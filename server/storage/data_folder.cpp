/*
 * Finds the default data folder from the environment and creates a data folder for its owner
 * alone.
 */
#include "server/storage/data_folder.h"

#include <cstdlib>

namespace server {

std::filesystem::path defaultDataFolder() {
    std::filesystem::path base;
    // A relative or empty XDG_DATA_HOME is passed over, and HOME decides.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "multiplos" / "platform";
}

std::error_code createPrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // An existing folder returns here with no error, before its permissions could be changed.
    if (std::filesystem::exists(folder, error)) return error;
    std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return error;
}

}  // namespace server
