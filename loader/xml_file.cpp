/*
 * Loads a file whole, notes where its lines start, and parses the XML inside the same buffer. The
 * line starts and the UTF-8 check come first because parsing rewrites the buffer. Nodes and
 * attributes are later traced to lines through their offsets in it.
 */
#include "loader/xml_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "utf8/utf8.h"

namespace loader {

XmlFile::XmlFile(const std::filesystem::path& path, std::string shownName)
    : shownName_(std::move(shownName)), folder_(path.parent_path()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot open the file";
        return;
    }
    buffer_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    opened_ = true;

    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < buffer_.size(); ++i)
        if (buffer_[i] == '\n') lineStarts_.push_back(i + 1);

    std::string_view bytes(buffer_.data(), buffer_.size());
    // A bad byte is only noted here: it does not set error_, so parsed() can still be true.
    if (auto bad = utf8::firstInvalid(bytes)) badUtf8Line_ = lineAt(static_cast<std::ptrdiff_t>(*bad));

    // In-place parsing keeps names and values inside buffer_, which is what
    // lets lineOf() find an attribute's own line.
    pugi::xml_parse_result result =
        doc_.load_buffer_inplace(buffer_.data(), buffer_.size(), xmlParseOptions, pugi::encoding_utf8);
    if (!result) {
        error_ = std::string("XML syntax error: ") + result.description();
        errorLine_ = lineAt(result.offset);
    }
}

int XmlFile::lineAt(std::ptrdiff_t offset) const {
    if (offset < 0 || lineStarts_.empty()) return 1;
    // The count of starts at or before the offset is the line: with starts 0, 5 and 9, offset 5
    // gives 2.
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - lineStarts_.begin());
}

int XmlFile::lineOf(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

int XmlFile::lineOf(pugi::xml_attribute attribute, pugi::xml_node owner) const {
    const char* name = attribute.name();
    const char* begin = buffer_.data();
    // An empty attribute's name lies outside the buffer, so its owner's line stands in.
    if (name >= begin && name < begin + buffer_.size()) return lineAt(name - begin);
    return lineOf(owner);
}

}  // namespace loader
