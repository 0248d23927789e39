// Where the app finds its layout (clip library, art, texts), so that it runs
// from anywhere: beside its own executable first (an installed tree, or one
// unpacked anywhere: bin/../share/multiplos/layout), then under the install
// prefix it was built for, then the source tree of a build folder.
#pragma once

#include <string>
#include <vector>

namespace app {

/// The folders to try, in order, for an executable at `executable`.
std::vector<std::string> layoutCandidates(const std::string& executable, const std::string& installedLayout,
                                          const std::string& sourceLayout);

/// The first candidate that holds a clip library (library.xml); the last one
/// when none does, so that the loader's message names a real place to look.
std::string firstLayout(const std::vector<std::string>& candidates);

/// This process's executable (from /proc), or `argv0` when that cannot be read.
std::string ownExecutable(const char* argv0);

}  // namespace app
