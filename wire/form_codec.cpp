/*
 * Writes form fields as one escaped string and reads such a string back into a map. Decoding
 * splits the raw body at "&" and "=" first and undoes the escapes afterwards, so an escaped
 * separator stays part of its name or value. The text checks come last, on the decoded bytes. One
 * bad pair discards everything read so far.
 */
#include "wire/form_codec.h"

#include "utf8/utf8.h"

namespace wire {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

void appendEncoded(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // Taken as unsigned so that bytes from 0x80 up index the hex table correctly: "é" is C3 A9 and
    // becomes "%C3%A9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Undoes "+" and %XX. Raw "<" and ">" are refused: see decodeForm.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end is refused, while "%41" gives
            // 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Steps over the digits, so decoded output is never decoded again: "%2541" yields
            // "%41".
            i += 2;
        } else if (c == '<' || c == '>') {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

bool hasControl(std::string_view text, bool allowLineBreaks) {
    for (unsigned char c : text) {
        bool control = c < 0x20 || c == 0x7F;
        bool lineBreak = c == '\t' || c == '\r' || c == '\n';
        // Bytes from 0x80 up pass here; utf8::isValid judges those.
        if (control && !(allowLineBreaks && lineBreak)) return true;
    }
    return false;
}

}  // namespace

std::string encodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Empty only before the first pair, as each pair writes at least its "=".
        if (!out.empty()) out += '&';
        appendEncoded(out, name);
        out += '=';
        appendEncoded(out, value);
    }
    return out;
}

std::optional<FormFields> decodeForm(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    // An empty body makes one round with an empty pair, which is skipped. The last pair sets start
    // to size + 1, which ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;

        std::size_t equals = pair.find('=');
        // Splits at the first "=", so "a=b=c" gives "a" the value "b=c".
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        auto name = percentDecode(pair.substr(0, equals));
        auto value = percentDecode(pair.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        if (name->empty() || !utf8::isValid(*name) || hasControl(*name, false)) return std::nullopt;
        if (!utf8::isValid(*value) || hasControl(*value, true)) return std::nullopt;
        fields[std::move(*name)] = std::move(*value);
    }
    return fields;
}

}  // namespace wire
