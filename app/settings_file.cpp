/*
 * Finds the platform's address by asking a list of files in turn. platformUrlFromFiles has
 * readSettingsFile check a file's kind and size before reading it; the text goes on to
 * readSettingsText, and the address in it to platformAddress. A SettingsRead with neither address
 * nor problem means that the file has nothing to say, which is not an error.
 */
#include "app/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"

namespace app {

namespace {

const char* const fileName = "settings.json";
const char* const platformKey = "platformUrl";
/// Far more than a settings file holds; a bigger one is not ours.
constexpr std::size_t largestFile = 64 * 1024;

/// "line L, column C" of the byte at 1-based `position` in `text`.
std::string whereIn(const std::string& text, std::size_t position) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<std::string> platformAddress(const std::string& text) {
    std::size_t host = 0;
    if (text.rfind("http://", 0) == 0) host = 7;
    else if (text.rfind("https://", 0) == 0) host = 8;
    else return std::nullopt;
    if (text.size() == host || text[host] == '/') return std::nullopt;
    // The bytes are compared as unsigned, so those of accented letters in UTF-8 are not negative
    // and do not pass for control characters.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return std::nullopt;
    return text.back() == '/' ? text : text + "/";
}

SettingsRead readSettingsText(const std::string& text) {
    SettingsRead read;
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        read.problem = "not valid JSON (" + whereIn(text, error.byte) + ")";
        return read;
    }
    if (!settings.is_object()) {
        read.problem = "not a JSON object";
        return read;
    }
    auto found = settings.find(platformKey);
    if (found == settings.end()) return read;
    if (!found->is_string()) {
        read.problem = std::string("\"") + platformKey + "\" is not a text";
        return read;
    }
    read.platformUrl = platformAddress(found->get<std::string>());
    if (!read.platformUrl)
        read.problem = std::string("\"") + platformKey + "\" is not an http:// or https:// address";
    return read;
}

SettingsRead readSettingsFile(const std::string& path) {
    SettingsRead read;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing file or folder on the path is the normal case and stays silent.
        if (errno != ENOENT && errno != ENOTDIR) read.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return read;
    }
    // Checked before the file is opened, because opening a FIFO could block. stat follows links,
    // so a link to a regular file passes.
    if (!S_ISREG(info.st_mode)) {
        read.problem = "not a file";
        return read;
    }
    if (static_cast<std::size_t>(info.st_size) > largestFile) {
        read.problem = "larger than a settings file can be (64 KiB)";
        return read;
    }
    std::string text;
    // Cleared so that an older error is not reported as the reason; a failure that sets none is
    // shown as EIO.
    errno = 0;
    if (!platform::files::readSmallFile(path, largestFile, text)) {
        read.problem = std::string("cannot be read (") + std::strerror(errno ? errno : EIO) + ")";
        return read;
    }
    return readSettingsText(text);
}

std::vector<std::string> settingsFiles(const std::string& folder, const std::string& systemFile) {
    std::vector<std::string> files;
    if (!folder.empty()) files.push_back(folder + "/" + fileName);
    if (!systemFile.empty()) files.push_back(systemFile);
    return files;
}

std::optional<std::string> platformUrlFromFiles(const std::vector<std::string>& files, std::ostream& err) {
    for (const std::string& file : files) {
        SettingsRead read = readSettingsFile(file);
        // A problem is reported but does not end the search: the next file is still asked.
        if (!read.problem.empty()) err << "multiplos: " << file << ": " << read.problem << "; skipped\n";
        if (read.platformUrl) return read.platformUrl;
    }
    return std::nullopt;
}

}  // namespace app
