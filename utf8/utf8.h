// UTF-8 for the app and the service: strict decoding of one code point and
// the few walks over a text's characters that they share. Well-formed means
// what the standard means: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace utf8 {

/// True for the bytes 10xxxxxx, which continue a sequence.
constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// The length, 1 to 4, of the sequence that `lead` announces by its high
/// bits, or 0 for a byte that starts none (10xxxxxx, 0xF8 to 0xFF). Says
/// nothing about whether the sequence is well-formed.
constexpr std::size_t announcedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x06) return 2;
    if ((lead >> 4) == 0x0E) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

struct CodePoint {
    char32_t value;
    std::size_t length;  ///< bytes, 1 to 4
};

/// The code point whose sequence starts at byte `offset`; nullopt when the
/// bytes there are not a well-formed sequence or `offset` is at the end.
constexpr std::optional<CodePoint> decode(std::string_view text, std::size_t offset = 0) {
    if (offset >= text.size()) return std::nullopt;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[offset + k]); };
    std::size_t length = announcedLength(byte(0));
    if (length == 0 || length > text.size() - offset) return std::nullopt;
    constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = byte(0) & leadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(byte(k))) return std::nullopt;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    bool overlong = value < smallest[length];
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return std::nullopt;
    return CodePoint{value, length};
}

/// The offset of the first sequence that is not well-formed, or nullopt
/// when the whole text is.
constexpr std::optional<std::size_t> firstInvalid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto point = decode(text, i);
        if (!point) return i;
        i += point->length;
    }
    return std::nullopt;
}

constexpr bool isValid(std::string_view text) { return !firstInvalid(text); }

/// Calls `visit(value)` with each code point in order. False as soon as
/// `visit` returns false or the text turns out not to be well-formed.
template <typename Visit>
constexpr bool forEach(std::string_view text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size();) {
        auto point = decode(text, i);
        if (!point || !visit(point->value)) return false;
        i += point->length;
    }
    return true;
}

/// The number of code points; nullopt when the text is not well-formed.
constexpr std::optional<std::size_t> count(std::string_view text) {
    std::size_t n = 0;
    if (!forEach(text, [&n](char32_t) {
            ++n;
            return true;
        })) return std::nullopt;
    return n;
}

/// The start of the character that holds byte `offset`: `offset` moved back
/// over continuation bytes, never before 0 (the end for an offset past it).
/// Reads no further than that, so a broken text is cut somewhere, never
/// refused.
constexpr std::size_t characterStart(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    while (offset > 0 && isContinuation(static_cast<unsigned char>(text[offset]))) --offset;
    return offset;
}

/// `text` without its last character (a backspace). Continuation bytes at
/// the end go with the byte before them, whatever it is.
constexpr std::string_view dropLast(std::string_view text) {
    if (text.empty()) return text;
    return text.substr(0, characterStart(text, text.size() - 1));
}

}  // namespace utf8
