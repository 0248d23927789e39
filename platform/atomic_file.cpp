/*
 * Reads small files and replaces files so that a reader finds either the old content or the new,
 * not a half-written one. A writer fills a temporary file beside the target, and `commit` flushes
 * it, closes it and moves it over the target. A failure on the way is remembered, stops the
 * replacement and leads to `discard`, which the destructor also calls for a writer that was not
 * committed. Temporaries left by a run that was cut short are found again by the pattern of their
 * names.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform::files {

namespace {

/// What follows the target's name in a temporary file's name; mkstemp
/// replaces the six X.
constexpr const char temporarySuffix[] = ".tmp-XXXXXX";

// A rename lives in the directory, so until that is flushed too a power cut may bring the old file
// back.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse; the rename has happened anyway
    ::close(fd);
}

}  // namespace

// Accepts 1 to 64 ASCII letters, digits, `_` and `-`. With no dot or slash, a name cannot carry a
// path or an extension; accented letters are refused.
bool isUsableName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

/// Reads at most `limit` + 1 bytes, so that a file growing while it is read
/// is still seen as too big.
bool readSmallFile(const std::string& path, std::size_t limit, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // The checks are made on the open descriptor, so they hold for the very file that is read,
    // even if the path is given to another meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) <= limit;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // Bytes are added to what `out` already holds, and its whole size counts against the
        // limit. After a false return it may hold part of the file.
        out.append(buffer.data(), static_cast<std::size_t>(got));
        ok = out.size() <= limit;
    }
    ::close(fd);
    return ok;
}

bool ensureDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    // For "/a/b" this makes "/a", then "/a/b"; the search starts at 1 to pass over the leading
    // slash. A part that exists is accepted even if it is a plain file, hence the stat at the end.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

AtomicWriter::AtomicWriter(std::string target, unsigned mode, const std::string& temporaryName)
    : target_(std::move(target)) {
    std::string base = target_;
    // Only the last part of the path changes: "/a/b.txt" with the name "x" gives
    // "/a/x.tmp-XXXXXX". The temporary stays in the target's directory because a rename cannot
    // cross file systems.
    if (!temporaryName.empty()) base = target_.substr(0, target_.rfind('/') + 1) + temporaryName;
    std::vector<char> temp(base.begin(), base.end());
    temp.insert(temp.end(), temporarySuffix, temporarySuffix + sizeof temporarySuffix);  // with its NUL
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0) {
        fail();
        return;
    }
    // Set only once the file exists, so that `discard` has no name to remove when mkstemp fails.
    temporary_ = temp.data();
    if (::fchmod(fd_, mode_t(mode)) != 0) fail();
}

AtomicWriter::~AtomicWriter() { discard(); }

void AtomicWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    fd_ = -1;
    temporary_.clear();
}

bool AtomicWriter::write(const char* data, std::size_t size) {
    if (!ok()) return false;
    std::size_t done = 0;
    while (done < size) {
        ssize_t wrote = ::write(fd_, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            fail();
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool AtomicWriter::commit(const Replace& replace) {
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file. An error from close counts as well, since some file systems report a
    // failed write only there.
    if (ok() && ::fsync(fd_) != 0) fail();
    if (fd_ >= 0 && ::close(fd_) != 0) fail();
    fd_ = -1;
    if (!failed_ && !replace(temporary_, target_)) fail();
    if (failed_) {
        discard();
        return false;
    }
    // The temporary has become the target; with its name forgotten, the destructor has nothing to
    // unlink.
    temporary_.clear();
    auto slash = target_.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d".
    syncDirectory(slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash));
    return true;
}

bool replaceAtomically(const std::string& dir, const std::string& target, const std::string& text,
                       const Replace& replace) {
    if (!ensureDirectory(dir)) return false;
    AtomicWriter writer(target);
    return writer.write(text.data(), text.size()) && writer.commit(replace);
}

bool rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

void removeLeftoverTemporaries(const std::string& dir, const std::string& target, int olderThanSeconds) {
    std::string base = target.substr(target.rfind('/') + 1);
    const std::string prefix = base + ".tmp-";
    // 11 characters of suffix less the 5 of ".tmp-" leave the 6 that mkstemp fills in. Only names
    // of exactly that length are taken.
    const std::size_t randomPart = sizeof temporarySuffix - 1 - (sizeof ".tmp-" - 1);
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> leftovers;
    while (dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + randomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat info {};
        // A young temporary may belong to a writer still at work. With a limit of 60, one aged 59
        // seconds stays and one aged 60 goes; with 0 or less, age is not looked at.
        if (olderThanSeconds > 0 &&
            (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
             now - info.st_mtime < olderThanSeconds))
            continue;
        leftovers.push_back(dir + "/" + name);
    }
    ::closedir(folder);
    for (const std::string& path : leftovers) ::unlink(path.c_str());
}

}  // namespace platform::files
