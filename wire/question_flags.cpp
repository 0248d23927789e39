#include "wire/question_flags.h"

#include <climits>

namespace wire {

namespace {

/// True when the item is a whole number in decimal digits, other than 0
/// and within an int; anything else (a sign, a space, the empty item) is
/// not a number and reads as 0, as numbers read from the platform do.
bool answered(std::string_view item) {
    if (item.empty()) return false;
    long long value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return false;
    }
    return value != 0;
}

}  // namespace

std::string writeFlags(const std::vector<int>& flags) {
    std::string out;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(flags[i]);
    }
    return out;
}

std::vector<int> readFlags(std::string_view text, std::size_t count) {
    std::vector<int> flags(count, 0);
    std::size_t start = 0, index = 0;
    while (index < flags.size() && start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Kept as 1, so that the reports carry thirty 0s and 1s.
        flags[index++] = answered(item) ? 1 : 0;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return flags;
}

bool isFlagsText(std::string_view text) {
    if (text.size() != questionCount * 2 - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i % 2 == 0 ? (c != '0' && c != '1') : c != ',') return false;
    }
    return true;
}

std::string mergeFlags(std::string_view kept, std::string_view reported) {
    std::string merged(reported);
    if (!isFlagsText(kept) || !isFlagsText(reported)) return merged;
    // The items are the characters at even places, the commas between them.
    for (std::size_t i = 0; i < merged.size(); i += 2)
        if (kept[i] == '1') merged[i] = '1';
    return merged;
}

}  // namespace wire
