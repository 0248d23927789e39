/*
 * Builds an ordered list of layout folders and picks the first that holds a library; building the
 * list never touches the disk.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<std::string> layoutCandidates(const std::string& executable, const std::string& installedLayout,
                                          const std::string& sourceLayout) {
    std::vector<std::string> out;
    if (!executable.empty()) {
        fs::path bin = fs::path(executable).parent_path();
        // For /opt/m/bin/multiplos, bin is /opt/m/bin and the result is
        // /opt/m/share/multiplos/layout.
        out.push_back((bin.parent_path() / "share" / "multiplos" / "layout").lexically_normal().string());
    }
    for (const std::string& dir : {installedLayout, sourceLayout})
        if (!dir.empty()) out.push_back(dir);
    return out;
}

std::string firstLayout(const std::vector<std::string>& candidates) {
    for (const auto& dir : candidates) {
        std::error_code ec;
        // With ec passed, a folder that cannot be examined counts as a miss instead of throwing.
        if (fs::is_regular_file(fs::path(dir) / "library.xml", ec)) return dir;
    }
    return candidates.empty() ? std::string() : candidates.back();
}

std::string ownExecutable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    // A null argv0 gives an empty string, which layoutCandidates skips.
    return argv0 ? fs::absolute(argv0, ec).string() : std::string();
}

}  // namespace app
