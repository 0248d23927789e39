#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;

/// Reads at most `limit` + 1 bytes, so that a file growing while it is read
/// is still seen as too big.
bool readSmallFile(const std::string& path, std::size_t limit, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) <= limit;
    char buffer[16384];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
        ok = out.size() <= limit;
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t wrote = ::write(fd, data.data() + done, data.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

/// Creates `dir` and its missing parents with mode 0700.
bool ensureDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse; the rename has happened anyway
    ::close(fd);
}

std::string encodeValues(const std::map<std::string, StoreValue>& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            object[key] = *flag;
        } else if (const double* number = std::get_if<double>(&value)) {
            if (std::isfinite(*number)) object[key] = *number;
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            object[key] = *text;
        }
    }
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

bool FileStore::isUsableName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::string FileStore::path() const { return usable_ ? dir_ + "/" + name_ + ".json" : ""; }

void FileStore::open(const std::string& name) {
    name_ = name;
    usable_ = isUsableName(name);
    values_.clear();
    if (!usable_) return;
    removeStaleTemporaries();
    read();
}

void FileStore::removeStaleTemporaries() {
    // The temporaries of flush(): "<name>.json.tmp-" and six characters.
    const std::string prefix = name_ + ".json.tmp-";
    DIR* folder = ::opendir(dir_.c_str());
    if (!folder) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view file = entry->d_name;
        if (file.size() != prefix.size() + 6 || file.substr(0, prefix.size()) != prefix) continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || now - info.st_mtime < staleTemporarySeconds) continue;
        ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

void FileStore::read() {
    std::string text;
    if (!readSmallFile(path(), maxFileBytes, text)) return;
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return;
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else if (value.is_number()) {
            values_[key] = value.get<double>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

StoreValue FileStore::get(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? StoreValue{} : found->second;
}

void FileStore::set(const std::string& key, StoreValue value) {
    if (std::holds_alternative<std::monostate>(value)) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
}

bool FileStore::flush() {
    if (!usable_) return false;
    std::string text;
    try {
        text = encodeValues(values_);
    } catch (...) {
        return false;
    }
    if (!ensureDirectory(dir_)) return false;

    std::string target = path();
    std::vector<char> temp(target.begin(), target.end());
    const char suffix[] = ".tmp-XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with its NUL
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    std::string tempPath(temp.data());

    bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || !replaceFile(tempPath, target)) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(dir_);
    return true;
}

bool FileStore::replaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
