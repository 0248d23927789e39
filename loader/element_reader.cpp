/*
 * Converts attribute text to typed values and records which names were asked for. The typed
 * readers go through text(), which does the recording, then hand the string to a strict parser and
 * report a refusal at the attribute's line. An absent optional attribute is silent, while a
 * malformed one is reported, and both come back as nullopt. Callers finish their reads before
 * calling finish(), since an attribute not yet asked for would be reported as unknown.
 */
#include "loader/element_reader.h"

#include <charconv>
#include <cmath>

namespace loader {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string quoted(const char* attribute, const std::string& value) {
    return std::string(attribute) + "=\"" + value + "\"";
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars does not accept a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12px", and isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2.5" stops at the point and is refused; a value too large for int is refused through `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parseColor(std::string_view text) {
    // Unlike the number parsers, this one does not trim: surrounding blanks make the length wrong.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits, so "#FF8000" yields 0xFF8000, with
        // red in the top byte.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

int ElementReader::lineOf(const char* attribute) const {
    pugi::xml_attribute a = node_.attribute(attribute);
    // An absent attribute has no position of its own, so the element's line stands in.
    return a ? file_.lineOf(a, node_) : line();
}

std::optional<std::string> ElementReader::text(const char* attribute) {
    // Recorded before the lookup, so asking is enough to make a name known; has() alone does not.
    known_.insert(attribute);
    pugi::xml_attribute a = node_.attribute(attribute);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::string ElementReader::required(const char* attribute, bool allowEmpty) {
    auto value = text(attribute);
    // Absent and empty both return an empty string, so a caller that must tell them apart asks
    // has().
    if (!value) {
        error(tag() + " needs a '" + attribute + "' attribute");
        return {};
    }
    if (value->empty() && !allowEmpty) errorAt(attribute, std::string(attribute) + " of " + tag() + " is empty");
    return *value;
}

std::optional<double> ElementReader::number(const char* attribute) {
    auto value = text(attribute);
    if (!value) return std::nullopt;
    auto parsed = parseNumber(*value);
    if (!parsed) errorAt(attribute, quoted(attribute, *value) + " is not a number");
    return parsed;
}

double ElementReader::requiredNumber(const char* attribute) {
    // Testing presence first gives an absent attribute the "needs" message; a malformed one gets
    // the message from number(). Either way the result is 0.
    if (!has(attribute)) {
        required(attribute);
        return 0;
    }
    return number(attribute, 0);
}

std::optional<int> ElementReader::integer(const char* attribute) {
    auto value = text(attribute);
    if (!value) return std::nullopt;
    auto parsed = parseInteger(*value);
    if (!parsed) errorAt(attribute, quoted(attribute, *value) + " is not a whole number");
    return parsed;
}

std::optional<bool> ElementReader::flag(const char* attribute) {
    auto value = text(attribute);
    if (!value) return std::nullopt;
    // The match is exact: "True" and "1" are reported.
    if (*value == "true") return true;
    if (*value == "false") return false;
    errorAt(attribute, quoted(attribute, *value) + " is neither true nor false");
    return std::nullopt;
}

std::optional<std::uint32_t> ElementReader::color(const char* attribute) {
    auto value = text(attribute);
    if (!value) return std::nullopt;
    auto parsed = parseColor(*value);
    if (!parsed) errorAt(attribute, quoted(attribute, *value) + " is not a colour of the form #RRGGBB");
    return parsed;
}

void ElementReader::finish() {
    for (pugi::xml_attribute a : node_.attributes())
        if (!known_.count(a.name()))
            diag_.error(file_.name(), file_.lineOf(a, node_),
                        "unknown attribute '" + std::string(a.name()) + "' on " + tag());
}

}  // namespace loader
