#pragma once

#include <filesystem>
#include <system_error>

namespace server {

/// ${XDG_DATA_HOME:-$HOME/.local/share}/multiplos/platform: where the
/// service keeps its database unless --data says otherwise.
std::filesystem::path defaultDataFolder();

/// Makes `folder` and its parents as needed, the folder itself readable by
/// its owner alone; leaves one that exists as it is.
std::error_code createPrivateFolder(const std::filesystem::path& folder);

}  // namespace server
