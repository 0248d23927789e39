/*
 * Makes client text fit for a log line by walking it one character at a time and writing as
 * escapes the bytes of whatever would not show as itself. Both public functions go through
 * `appendForLog`, which stops at a byte limit: `escapedForLog` sets none, while
 * `requestLineForLog` spends one limit on method and path together and reports what did not fit.
 */
#include "server/http/log_text.h"

#include <unicode/uchar.h>

#include "utf8/utf8.h"

namespace server {

namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
    constexpr char hex[] = "0123456789abcdef";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
}

/// True for the characters that do not show as themselves on a line.
bool printsAsItself(char32_t c) {
    // U+0020 is itself a U_SPACE_SEPARATOR, so it has to be let through before the switch.
    if (c == U' ') return true;
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
        return false;
    default:
        return true;
    }
}

/// Appends `text` escaped to `out` while `out` stays within `limit` bytes;
/// returns how many bytes of `text` it took.
std::size_t appendForLog(std::string& out, std::string_view text, std::string_view alsoEscaped, std::size_t limit) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto point = utf8::decode(text, i);
        // A byte that does not decode is taken alone, and decoding is tried again at the next one.
        std::size_t length = point ? point->length : 1;
        std::string_view bytes = text.substr(i, length);
        bool listed = length == 1 && alsoEscaped.find(bytes.front()) != std::string_view::npos;
        bool escaped = !point || listed || !printsAsItself(point->value);
        // An escaped byte takes four characters, so U+202E, three bytes in UTF-8, needs 12.
        // Checking before writing keeps an escape or character from being cut in half.
        if (out.size() + (escaped ? 4 * length : length) > limit) break;
        if (escaped) {
            appendEscaped(out, bytes);
        } else {
            out += bytes;
        }
        i += length;
    }
    return i;
}

}  // namespace

std::string escapedForLog(std::string_view text, std::string_view alsoEscaped) {
    std::string out;
    out.reserve(text.size());
    appendForLog(out, text, alsoEscaped, std::string::npos);
    return out;
}

std::string requestLineForLog(std::string_view method, std::string_view path, std::string_view suffix,
                              std::size_t limit) {
    constexpr std::string_view fieldEscapes = " \\";
    std::string line;
    std::size_t taken = appendForLog(line, method, fieldEscapes, limit);
    // The path is begun only when the whole method is in; the space between them counts against
    // the limit too.
    if (taken == method.size() && line.size() < limit) {
        line += ' ';
        taken += appendForLog(line, path, fieldEscapes, limit);
    }
    std::size_t leftOut = method.size() + path.size() - taken;
    // With the method cut, no path was written; this extra space keeps its empty field in place
    // before the suffix.
    if (taken < method.size()) line += ' ';
    line += ' ';
    line += suffix;
    if (leftOut > 0) line += " [" + std::to_string(leftOut) + " more bytes of the request line left out]";
    return line;
}

}  // namespace server
