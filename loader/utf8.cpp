/*
 * Checks text for UTF-8 one sequence at a time and turns a byte offset into a line.
 */
#include "loader/utf8.h"

#include <algorithm>

namespace loader {

std::optional<std::size_t> firstBadUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong two-byte forms, so leaving them out here spares
        // two-byte sequences the check below.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        for (std::size_t k = 1; k < len; ++k) {
            // A sequence cut short by the end fails too; the offset returned is its first byte's.
            if (!cont(i + k)) return i;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // E0 9F BF has the right shape but decodes to 0x7FF, which fits two bytes, so it is
        // refused.
        bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (overlong || surrogate || cp > 0x10FFFF) return i;
        i += len;
    }
    return std::nullopt;
}

int lineOfOffset(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

}  // namespace loader
