/*
 * Works out an SVG's pixel size from its root element. Absolute width and height win; otherwise
 * the viewBox supplies what is missing, and if that fails too the reason goes into `problem`. A
 * size without a problem has both sides above zero, which lets callers divide by them.
 */
#include "loader/svg_size.h"

#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "loader/element_reader.h"

namespace loader {

namespace {

/// An absolute SVG length in pixels (96 per inch); nullopt for relative
/// units and percentages, which say nothing without a viewport.
std::optional<double> absoluteLength(std::string_view text) {
    // CSS ratios: 72pt and 25.4mm both come to 96 pixels. Each unit is two letters long, which the
    // suffix removal below relies on.
    static const struct {
        const char* unit;
        double pixels;
    } units[] = {{"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double factor = 1;
    for (const auto& u : units) {
        if (text.size() > 2 && text.ends_with(u.unit)) {
            factor = u.pixels;
            text.remove_suffix(2);
            break;
        }
    }
    // Units not in the table stay in the text, so "100%" and "10em" fail to parse here and count
    // as absent.
    auto value = parseNumber(text);
    if (!value || *value <= 0) return std::nullopt;
    return *value * factor;
}

bool readViewBox(const char* text, double& width, double& height) {
    std::string spaced(text);
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream in(spaced);
    double minX, minY;
    // Exactly four numbers are accepted. An absent attribute arrives as an empty string and fails
    // here; the outputs mean something only when the result is true.
    if (!(in >> minX >> minY >> width >> height)) return false;
    std::string rest;
    return !(in >> rest) && width > 0 && height > 0;
}

}  // namespace

SvgSize readSvgSize(const std::filesystem::path& file) {
    SvgSize size;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(file.c_str());
    if (!result) {
        size.problem = std::string("it is not readable XML (") + result.description() + ")";
        return size;
    }
    pugi::xml_node svg = doc.document_element();
    std::string_view name = svg.name();
    // Also accepts a namespace prefix, as in <x:svg>.
    if (name != "svg" && !name.ends_with(":svg")) {
        size.problem = "its root element is not <svg>";
        return size;
    }
    auto width = absoluteLength(svg.attribute("width").value());
    auto height = absoluteLength(svg.attribute("height").value());
    double boxWidth = 0, boxHeight = 0;
    bool hasBox = readViewBox(svg.attribute("viewBox").value(), boxWidth, boxHeight);
    if (width && height) {
        size.width = *width;
        size.height = *height;
    } else if (hasBox) {
        // One absolute side keeps the viewBox's proportions.
        size.width = width ? *width : height ? *height * boxWidth / boxHeight : boxWidth;
        // With width="200" and viewBox="0 0 100 50", the height is 200 * 50 / 100 = 100.
        size.height = height ? *height : width ? *width * boxHeight / boxWidth : boxHeight;
    } else {
        size.problem = "it has neither an absolute width and height nor a viewBox";
    }
    return size;
}

}  // namespace loader
