// A small file that only its owner may read, such as a demo account's
// password kept in the data folder.
#pragma once

#include <filesystem>
#include <string>

namespace server {

/// Writes `text` to `path` anew, with the owner's read and write bits only
/// whatever the umask, and syncs it. Raises std::runtime_error when it cannot.
void writePrivateFile(const std::filesystem::path& path, const std::string& text);

}  // namespace server
