// `multiplos print` run in-process into a folder of the test's own.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/print_command.h"

namespace papertest {

struct PrintRun {
    int status = -1;
    std::string out, err;
};

inline PrintRun print(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    PrintRun run;
    run.status = app::runPrint(args, LAYOUT_DIR, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// A fresh folder under the system's temporary folder, removed with its contents.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "paper-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    /// The names of what the folder holds.
    std::vector<std::string> contents() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace papertest
