/*
 * Turns file names held in a layout element's attributes into art references or text. Both readers
 * resolve the path against the XML file's folder, check that a regular file is there and report
 * faults at the attribute's line. Art opens the SVG only when a side is missing, and the sizes
 * found are cached for the life of the object, so elements sharing one SVG parse it once.
 */
#include "loader/content_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "loader/text_lines.h"
#include "utf8/utf8.h"

namespace loader {

std::filesystem::path resolvePath(const std::filesystem::path& folder, const std::string& relative) {
    std::error_code ec;
    std::filesystem::path joined = folder / std::filesystem::path(relative);
    std::filesystem::path absolute = std::filesystem::absolute(joined, ec);
    return (ec ? joined : absolute).lexically_normal();
}

namespace {

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const SvgSize& ContentFiles::svgSize(const std::filesystem::path& file) {
    auto it = svgSizes_.find(file);
    // A failed read is stored too, so a broken SVG is parsed once while art() still reports it for
    // each element that needs its size. Map entries do not move, so the returned reference
    // outlives later inserts.
    if (it == svgSizes_.end()) it = svgSizes_.emplace(file, readSvgSize(file)).first;
    return it->second;
}

stage::ArtRef ContentFiles::art(ElementReader& element, const char* attribute, std::optional<double> width,
                                std::optional<double> height) {
    auto relative = element.text(attribute);
    if (!relative) return {};
    if (relative->empty()) {
        element.errorAt(attribute, std::string(attribute) + "=\"\" names no art file");
        return {};
    }
    std::filesystem::path file = resolvePath(element.file().folder(), *relative);
    if (!isRegularFile(file)) {
        element.errorAt(attribute, "art file '" + *relative + "' does not exist");
        return {};
    }
    stage::ArtRef art;
    art.file = file.string();
    if (width && height) {
        art.width = *width;
        art.height = *height;
        return art;
    }
    const SvgSize& natural = svgSize(file);
    if (!natural.ok()) {
        element.errorAt(attribute, "cannot read the size of '" + *relative + "': " + natural.problem);
        return {};
    }
    // With width 50 given and a natural size of 200 by 100, the height becomes 50 * 100 / 200 =
    // 25. A size that is ok() has both sides above zero, so neither division meets a zero.
    art.width = width ? *width : height ? *height * natural.width / natural.height : natural.width;
    art.height = height ? *height : width ? *width * natural.height / natural.width : natural.height;
    return art;
}

std::optional<std::string> ContentFiles::text(ElementReader& element, const char* attribute) {
    auto relative = element.text(attribute);
    if (!relative) return std::nullopt;
    std::filesystem::path file = resolvePath(element.file().folder(), *relative);
    std::ifstream in(file, std::ios::binary);
    // On some platforms a stream opens a directory without failing, so its state alone does not
    // settle the matter.
    if (!isRegularFile(file) || !in) {
        element.errorAt(attribute, "text file '" + *relative + "' does not exist");
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked before anything is stripped, so the offset still counts lines as the file has them.
    if (auto bad = utf8::firstInvalid(bytes)) {
        element.errorAt(attribute, "text file '" + *relative + "' is not valid UTF-8 (line " +
                                       std::to_string(lineOfOffset(bytes, *bad)) + ")");
        return std::nullopt;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    std::erase(bytes, '\r');
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' ' ||
                              bytes.back() == '\t'))
        bytes.pop_back();
    return bytes;
}

}  // namespace loader
