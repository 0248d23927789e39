// One layout XML file parsed in place, so that every element and attribute
// can be traced back to its line for messages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace loader {

class XmlFile {
public:
    /// Reads and parses `path`. On failure, error() says what went wrong and
    /// errorLine() where; `shownName` is how messages name the file.
    XmlFile(const std::filesystem::path& path, std::string shownName);
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    bool opened() const { return opened_; }
    bool parsed() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int errorLine() const { return errorLine_; }
    /// The first byte that is not UTF-8, as a line; 0 when all is well.
    int badUtf8Line() const { return badUtf8Line_; }

    const std::string& name() const { return shownName_; }
    /// The folder that relative paths in the file start from.
    const std::filesystem::path& folder() const { return folder_; }
    pugi::xml_node root() const { return doc_.document_element(); }

    int lineOf(pugi::xml_node node) const;
    /// The line of the attribute itself (elements may span several lines).
    int lineOf(pugi::xml_attribute attribute, pugi::xml_node owner) const;
    int lineAt(std::ptrdiff_t offset) const;

private:
    std::string shownName_;
    std::filesystem::path folder_;
    std::vector<char> buffer_;        // parsed in place: the document points into it
    std::vector<std::size_t> lineStarts_;
    pugi::xml_document doc_;
    bool opened_ = false;
    std::string error_;
    int errorLine_ = 1;
    int badUtf8Line_ = 0;
};

/// The options every layout file is parsed with: whitespace-only text is
/// kept so that inline markup keeps the spaces between its tags.
inline constexpr unsigned xmlParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

}  // namespace loader
