// The natural size of an SVG file: the root element's width and height, or
// its viewBox when those are missing or relative.
#pragma once

#include <filesystem>
#include <string>

namespace loader {

struct SvgSize {
    double width = 0;
    double height = 0;
    std::string problem;  ///< why the size could not be read; empty when it could

    bool ok() const { return problem.empty(); }
};

SvgSize readSvgSize(const std::filesystem::path& file);

}  // namespace loader
