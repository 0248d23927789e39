#include "server/http/log_text.h"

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

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string escapedForLog(std::string_view text, std::string_view alsoEscaped) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto point = utf8::decode(text, i);
        std::size_t length = point ? point->length : 1;
        std::string_view bytes = text.substr(i, length);
        bool listed = length == 1 && alsoEscaped.find(bytes.front()) != std::string_view::npos;
        if (!point || isControl(point->value) || listed) {
            appendEscaped(out, bytes);
        } else {
            out += bytes;
        }
        i += length;
    }
    return out;
}

}  // namespace server
