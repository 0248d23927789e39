/*
 * Strips spaces and parses whole numbers strictly, so a result of 0 may also mean unreadable text.
 */
#include "common/text.h"

#include <climits>

#include "stage/text_field.h"

namespace common {

std::string removeSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

int readInt(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // overflow long long.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

int readInt(const stage::TextField& field) { return readInt(field.text()); }

}  // namespace common
