// Small files written whole and replaced atomically, for the local store and
// the documents kept beside it: the text goes to a temporary file in the same
// folder, is flushed to the device, and then takes the old file's place in
// one rename, so that a crash or a power cut at any moment leaves the old
// file or the new one, never a mixture.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

namespace platform::files {

/// Puts a finished temporary file in place of the target (a rename).
using Replace = std::function<bool(const std::string& from, const std::string& to)>;

/// A name that stays inside its folder: 1 to 64 of A-Z a-z 0-9 _ -.
bool isUsableName(const std::string& name);

/// Reads a regular file of at most `limit` bytes into `out`; false when it
/// is missing, unreadable, not a regular file or bigger than `limit`.
bool readSmallFile(const std::string& path, std::size_t limit, std::string& out);

/// Creates `dir` and its missing parents with mode 0700; true when it is a
/// folder afterwards.
bool ensureDirectory(const std::string& dir);

/// A file written in pieces that appears at its target whole or not at
/// all: the pieces go to a temporary file beside the target, which
/// commit() flushes to the device and renames into place, then syncs the
/// folder. Dropped before a commit, or when a step fails, the temporary is
/// removed and the target stays as it was.
class AtomicWriter {
public:
    /// Opens a temporary beside `target` (a path) with the given mode;
    /// ok() tells whether that worked. The temporary is named after the
    /// target, or after `temporaryName` in the target's folder when given
    /// (a short name keeps a long target's temporary within the file
    /// system's limit on a name).
    explicit AtomicWriter(std::string target, unsigned mode = 0600, const std::string& temporaryName = "");
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    /// The temporary is open and every write so far went through.
    bool ok() const { return fd_ >= 0 && !failed_; }
    bool write(const char* data, std::size_t size);
    /// Syncs, closes and puts the temporary in the target's place.
    bool commit(const Replace& replace);
    /// The errno of the step that failed, 0 while none has.
    int error() const { return error_; }
    /// The temporary's path while it exists, else empty.
    const std::string& temporary() const { return temporary_; }

private:
    void discard();
    void fail() {
        if (!error_) error_ = errno ? errno : EIO;
        failed_ = true;
    }

    std::string target_, temporary_;
    int fd_ = -1;
    bool failed_ = false;
    int error_ = 0;
};

/// Writes `text` as the new contents of `target` in `dir` (mode 0600): a
/// temporary file beside it, written, synced, then renamed by `replace`,
/// and the folder synced. False, with the old file untouched and no
/// temporary left, when any step fails.
bool replaceAtomically(const std::string& dir, const std::string& target, const std::string& text,
                       const Replace& replace);

/// The plain rename that replaceAtomically uses unless told otherwise.
bool rename(const std::string& from, const std::string& to);

/// Removes the temporary files that writes of `target` left behind when
/// they were interrupted before their rename; with `olderThanSeconds`, only
/// those not touched for that long (a younger one may be another
/// instance's write under way).
void removeLeftoverTemporaries(const std::string& dir, const std::string& target, int olderThanSeconds = 0);

}  // namespace platform::files
