#pragma once

#include <filesystem>

namespace server {

/// ${XDG_DATA_HOME:-$HOME/.local/share}/multiplos/platform: where the
/// service keeps its database unless --data says otherwise.
std::filesystem::path defaultDataFolder();

}  // namespace server
