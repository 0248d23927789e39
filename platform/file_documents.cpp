/*
 * Keeps each document as one JSON-named file, leaving the reading and replacing to
 * platform/atomic_file.h. Each operation starts from path(), whose empty result for an unusable
 * name ends it before the disk is touched.
 */
#include "platform/file_documents.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/atomic_file.h"

namespace platform {

namespace {

// Only ENOENT counts as absent. A file hidden by another error, such as a denied folder, thus
// reads as Unreadable rather than as never written.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

/// "20260315-142501": when a document was set aside, in the device's time.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char out[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(out, sizeof out, "%Y%m%d-%H%M%S", &local);
    return out;
}

}  // namespace

std::string FileDocuments::path(const std::string& name) const {
    return files::isUsableName(name) ? dir_ + "/" + name + ".json" : "";
}

DocumentText FileDocuments::read(const std::string& name) {
    std::string file = path(name);
    if (file.empty()) return {};
    files::removeLeftoverTemporaries(dir_, file);
    if (!exists(file)) return {};
    DocumentText document;
    document.found = files::readSmallFile(file, maxFileBytes, document.text) ? DocumentText::Found::Text
                                                                             : DocumentText::Found::Unreadable;
    // A failed read may have left part of the file in the text, which must not pass for the
    // document.
    if (document.found == DocumentText::Found::Unreadable) document.text.clear();
    return document;
}

bool FileDocuments::write(const std::string& name, const std::string& text) {
    std::string file = path(name);
    if (file.empty()) return false;
    return files::replaceAtomically(dir_, file, text, files::rename);
}

std::string FileDocuments::setAside(const std::string& name) {
    std::string file = path(name);
    if (file.empty() || !exists(file)) return "";
    // The dot makes this a name that path() refuses, so no later write() can replace the text set
    // aside.
    std::string stem = name + ".broken-" + timeStamp();
    for (int n = 1; n < 1000; ++n) {
        // A second document set aside in the same second gets "-2", the next "-3", up to "-999";
        // after that the method gives up and returns "".
        std::string aside = n == 1 ? stem : stem + "-" + std::to_string(n);
        std::string target = dir_ + "/" + aside + ".json";
        if (exists(target)) continue;
        return files::rename(file, target) ? aside : "";
    }
    return "";
}

}  // namespace platform
