// Reads the attributes of one layout element, checking each value and
// reporting at the attribute's own line. Every attribute asked for is
// marked as known; finish() reports the others as unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "loader/diagnostics.h"
#include "loader/xml_file.h"

namespace loader {

class ElementReader {
public:
    ElementReader(const XmlFile& file, pugi::xml_node node, Diagnostics& diagnostics)
        : file_(file), node_(node), diag_(diagnostics) {}

    pugi::xml_node node() const { return node_; }
    const XmlFile& file() const { return file_; }
    Diagnostics& diagnostics() const { return diag_; }
    std::string tag() const { return std::string("<") + node_.name() + ">"; }
    int line() const { return file_.lineOf(node_); }
    int lineOf(const char* attribute) const;

    bool has(const char* attribute) const { return node_.attribute(attribute); }
    /// The value as written, if present.
    std::optional<std::string> text(const char* attribute);
    /// The value; reports a missing (or, unless allowed, empty) attribute.
    std::string required(const char* attribute, bool allowEmpty = false);

    std::optional<double> number(const char* attribute);
    double number(const char* attribute, double fallback) { return number(attribute).value_or(fallback); }
    double requiredNumber(const char* attribute);
    std::optional<int> integer(const char* attribute);
    int integer(const char* attribute, int fallback) { return integer(attribute).value_or(fallback); }
    std::optional<bool> flag(const char* attribute);
    bool flag(const char* attribute, bool fallback) { return flag(attribute).value_or(fallback); }
    std::optional<std::uint32_t> color(const char* attribute);
    std::uint32_t color(const char* attribute, std::uint32_t fallback) {
        return color(attribute).value_or(fallback);
    }

    void error(const std::string& what) const { diag_.error(file_.name(), line(), what); }
    void errorAt(const char* attribute, const std::string& what) const {
        diag_.error(file_.name(), lineOf(attribute), what);
    }
    /// Reports every attribute that no read asked for.
    void finish();

private:
    const XmlFile& file_;
    pugi::xml_node node_;
    Diagnostics& diag_;
    std::set<std::string> known_;
};

/// "#RRGGBB" as a 24-bit value.
std::optional<std::uint32_t> parseColor(std::string_view text);
std::optional<double> parseNumber(std::string_view text);
std::optional<int> parseInteger(std::string_view text);

}  // namespace loader
