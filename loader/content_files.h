// The files a layout element points at: SVG art and UTF-8 text, with paths
// relative to the XML file's folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "loader/element_reader.h"
#include "loader/svg_size.h"
#include "stage/definitions.h"

namespace loader {

class ContentFiles {
public:
    /// The art named by `attribute`, drawn at (0, 0) with the given size;
    /// a missing side comes from the SVG's own size, keeping its proportions.
    /// Reports a missing file or an unreadable size; empty art on failure.
    stage::ArtRef art(ElementReader& element, const char* attribute, std::optional<double> width,
                      std::optional<double> height);

    /// The contents of the text file named by `attribute`, with a leading
    /// byte-order mark and trailing white space removed. Reports a missing
    /// file or bytes that are not UTF-8.
    std::optional<std::string> text(ElementReader& element, const char* attribute);

private:
    const SvgSize& svgSize(const std::filesystem::path& file);

    std::map<std::filesystem::path, SvgSize> svgSizes_;
};

/// The absolute, normalised form of `relative` against `folder`.
std::filesystem::path resolvePath(const std::filesystem::path& folder, const std::string& relative);

}  // namespace loader
