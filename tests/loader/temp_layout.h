// A throw-away folder of layout files for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class TempLayout {
public:
    TempLayout() {
        std::string pattern = (std::filesystem::temp_directory_path() / "layout-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        dir_ = pattern;
    }
    ~TempLayout() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempLayout(const TempLayout&) = delete;
    TempLayout& operator=(const TempLayout&) = delete;

    /// Writes `contents` (bytes as given) to `name`, making its folders.
    std::string write(const std::string& name, const std::string& contents) const {
        std::filesystem::path file = dir_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    /// The folder with a trailing slash, as messages begin.
    std::string prefix() const { return dir_.string() + "/"; }

private:
    std::filesystem::path dir_;
};

/// A small SVG with the given root attributes.
inline std::string svgWith(const std::string& rootAttributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + "><rect width=\"1\" height=\"1\"/></svg>\n";
}
