// Where a print's PDF goes: only ever a regular file. A device, a FIFO or a
// folder is refused; a symbolic link is followed to the file it names, which
// is then replaced whole, as a copy would; an existing file keeps its
// permission bits. While the document is written its temporary sits in the
// same folder under a short name, removed again on any signal that can be
// caught, and temporaries of earlier prints left there for over an hour are
// removed before a new one starts.
#pragma once

#include <optional>
#include <string>

namespace paper {

/// The temporary's name in the target's folder (mkstemp adds its suffix).
inline constexpr const char* printTemporaryName = ".multiplos-print";
/// A temporary older than this is an interrupted print's, not one under way.
inline constexpr int staleTemporarySeconds = 3600;

struct OutputTarget {
    std::string path;             ///< the file to replace: the named one, or the one its link names
    std::optional<unsigned> mode;  ///< an existing file's permission bits
    std::string error;            ///< why the file cannot be written, when it cannot
};

/// What `--out path` writes: refused, with the reason, unless it is a
/// regular file, a link to one, or a name not taken in a folder.
OutputTarget resolveOutput(const std::string& path);

/// Removes the stale temporaries of earlier prints in `target`'s folder.
void removeStaleTemporaries(const std::string& target);

/// While it lives, a caught signal removes the temporary it watches before
/// the signal takes its usual course; the handlers before it are put back
/// after. It is made before the temporary: a signal that comes before
/// watch() is held until then, so that none falls between the
/// temporary's making and its guard.
class TemporaryGuard {
public:
    TemporaryGuard();
    ~TemporaryGuard();
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

    /// Guards `temporary`, just made; a signal held meanwhile removes it now.
    void watch(const std::string& temporary);
};

}  // namespace paper
