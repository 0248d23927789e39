/*
 * Turns dates and the written forms of a school year into one two-digit code, telling the forms
 * apart by length and separator.
 */
#include "server/rules/school_year.h"


namespace server {

namespace {

// The length must match exactly and signs or blanks fail, so four digits at most cannot overflow.
std::optional<int> digits(std::string_view text, std::size_t count) {
    if (text.size() != count) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string twoDigits(int value) {
    int lastTwo = value % 100;
    return {static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
}

}  // namespace

// October 2025 gives "26", and so does September 2026.
std::string schoolYearCode(int year, int month) { return twoDigits(month >= 10 ? year + 1 : year); }

std::optional<std::string> parseSchoolYear(std::string_view text) {
    if (auto code = digits(text, 2)) return twoDigits(*code);
    if (auto year = digits(text, 4)) return twoDigits(*year);
    auto separator = text.find_first_of("/-");
    if (separator == std::string_view::npos) return std::nullopt;
    auto start = digits(text.substr(0, separator), 4);
    std::string_view endText = text.substr(separator + 1);
    if (!start) return std::nullopt;
    if (auto end = digits(endText, 4); end && *end == *start + 1) return twoDigits(*end);
    // The remainder lets a century turn through: "2099/00" gives "00", while "2025/27" gives
    // nothing.
    if (auto end = digits(endText, 2); end && *end == (*start + 1) % 100) return twoDigits(*end);
    return std::nullopt;
}

}  // namespace server
