/*
 * Compares names by a folded key first and by their original bytes only when the keys are equal.
 * The key is built one UTF-8 character at a time.
 */
#include "server/teacher/name_order.h"

#include "utf8/utf8.h"

namespace server {

namespace {

/// The base letters of U+00C0 to U+00FF; the two signs among them (× and ÷)
/// are kept as they are (nullptr).
constexpr const char* latin1Letters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",
};

}  // namespace

std::string nameSortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        auto point = utf8::decode(name, i);
        std::size_t length = point ? point->length : 1;
        // An undecodable byte counts as one character of length 1. It matches neither range below,
        // so it is copied as it stands and the loop still moves on.
        char32_t value = point ? point->value : U'\uFFFD';
        if (value >= U'A' && value <= U'Z') {
            key += static_cast<char>(value - U'A' + U'a');
        } else if (value >= 0xC0 && value <= 0xFF && latin1Letters[value - 0xC0]) {
            // One letter can become two: "ß" gives "ss".
            key += latin1Letters[value - 0xC0];
        } else {
            key.append(name.substr(i, length));
        }
        i += length;
    }
    return key;
}

bool nameBefore(std::string_view a, std::string_view b) {
    std::string keyA = nameSortKey(a);
    std::string keyB = nameSortKey(b);
    // "Inês" and "Ines" share the key "ines"; the bytes then put "Ines" first. Identical names
    // give false both ways, as a sort requires of its comparison.
    if (keyA != keyB) return keyA < keyB;
    return a < b;
}

}  // namespace server
