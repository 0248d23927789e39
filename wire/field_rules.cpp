/*
 * Checks form values one field at a time, without keeping any state between calls. Rules about
 * characters go through allOf, which decodes the text as UTF-8, asks a predicate about each code
 * point and counts them against the limits. Dates, addresses, tokens and numbers are instead cut
 * up and compared byte by byte, since their legal characters are all ASCII. Most rules answer yes
 * or no; normalisedEmail and wholeNumber hand back the value to use.
 */
#include "wire/field_rules.h"

#include <cstdint>

#include "utf8/utf8.h"

namespace wire::rules {

namespace {

/// True for well-formed UTF-8 of `minCount` to `maxCount` code points, each
/// of which `accept` takes.
template <typename Accept>
bool allOf(std::string_view text, std::size_t minCount, std::size_t maxCount, Accept&& accept) {
    // Four bytes at most per character: a longer text fails before it is read.
    if (text.size() > maxCount * 4) return false;
    std::size_t count = 0;
    // The walk stops at the first refused character or broken sequence, so the count covers the
    // whole text only when accepted is true.
    bool accepted = utf8::forEach(text, [&](char32_t c) {
        ++count;
        return accept(c);
    });
    return accepted && count >= minCount && count <= maxCount;
}

bool isAsciiLetter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }

/// Letters outside ASCII: Latin with diacritics (not × and ÷), Greek,
/// Cyrillic.
bool isOtherLetter(std::uint32_t c) {
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    if (c >= 0x370 && c <= 0x3FF) return true;
    if (c >= 0x400 && c <= 0x4FF) return true;
    return c >= 0x1E00 && c <= 0x1EFF;
}

bool isOneOf(std::uint32_t c, std::string_view set) {
    // Without the test for ASCII the cast could drop high bits and let a foreign character pass:
    // U+012E would become 0x2E, the ".".
    return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isControl(std::uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// True for an empty text as well, so a caller that needs a digit must check the length itself.
bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool isLetter(char32_t c) { return isAsciiLetter(c) || isOtherLetter(c); }

bool isUserNameCharacter(char32_t c) { return isLetter(c) || isDigit(c) || isOneOf(c, "._-@"); }

bool isPersonNameCharacter(char32_t c) { return isLetter(c) || isOneOf(c, " '-."); }

bool isNewPasswordCharacter(char32_t c) { return !isControl(c); }

bool isUserName(std::string_view text) {
    return allOf(text, userNameLength.min, userNameLength.max, isUserNameCharacter);
}

bool isNewPassword(std::string_view text) {
    return allOf(text, newPasswordLength.min, newPasswordLength.max, isNewPasswordCharacter);
}

bool isLoginPassword(std::string_view text) { return !text.empty() && text.size() <= 1024; }

bool isPersonName(std::string_view text) {
    bool hasLetter = false;
    bool allowed = allOf(text, personNameLength.min, personNameLength.max, [&](char32_t c) {
        // Notes a letter in passing, because the allowed characters alone would let "..." through
        // as a name.
        hasLetter = hasLetter || isLetter(c);
        return isPersonNameCharacter(c);
    });
    return allowed && hasLetter;
}

bool isBirthDate(std::string_view text) {
    if (text.size() > 24) return false;
    int values[3] = {0, 0, 0};
    std::size_t piece = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        // When no slash is left, npos as the length takes the rest of the text, which is the last
        // piece.
        std::string_view part = trimSpaces(text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (!allDigits(part)) return false;
        if (piece < 3) {
            // One to four digits are certain from here on, so stoi can neither throw nor overflow.
            if (part.empty() || part.size() > 4) return false;
            values[piece] = std::stoi(std::string(part));
        }
        // Pieces after the third are counted but not stored, so "1/2/2010/" passes with an empty
        // fourth piece.
        ++piece;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return piece >= 3 && values[0] >= 1 && values[0] <= 31 && values[1] >= 1 && values[1] <= 12 && values[2] > 0;
}

std::optional<std::string> normalisedEmail(std::string_view text) {
    text = trimSpaces(text);
    if (text.size() < 6 || text.size() > 254) return std::nullopt;
    auto at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    std::string_view local = text.substr(0, at);
    std::string_view domain = text.substr(at + 1);
    if (local.empty() || local.size() > 64) return std::nullopt;
    for (char c : local) {
        if (!isAsciiLetter(static_cast<unsigned char>(c)) && !isDigit(static_cast<unsigned char>(c)) &&
            std::string_view("._%+-").find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    std::size_t labels = 0;
    std::string_view last;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = domain.find('.', start);
        std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // An empty label means a leading, trailing or doubled dot, or no domain at all, as the
        // loop runs at least once.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return std::nullopt;
        for (char c : label) {
            if (!isAsciiLetter(static_cast<unsigned char>(c)) && !isDigit(static_cast<unsigned char>(c)) && c != '-') {
                return std::nullopt;
            }
        }
        ++labels;
        last = label;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // After the loop, last holds the final label: "mail.example.pt" gives 3 labels and "pt".
    if (labels < 2 || last.size() < 2) return std::nullopt;
    for (char c : last) {
        if (!isAsciiLetter(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::string(text);
}

bool isCode(std::string_view text) {
    return allOf(text, 1, 32, [](std::uint32_t c) { return isAsciiLetter(c) || isDigit(c) || isOneOf(c, "_-"); });
}

bool isClassCode(std::string_view text) {
    if (trimSpaces(text).size() != text.size()) return false;
    return allOf(text, 1, 16, [](std::uint32_t c) {
        // The ordinal marks º (0xBA) and ª (0xAA) lie below the 0xC0 where isOtherLetter starts,
        // so they are named separately.
        return isLetter(c) || isDigit(c) || isOneOf(c, " .") || c == 0xBA || c == 0xAA;
    });
}

bool isClassLabel(std::string_view text) {
    // A class code can't hold "-", so the first dash is the separator: "5A-24" splits into "5A"
    // and "24", and a second dash would make the year fail.
    auto dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    std::string_view year = text.substr(dash + 1);
    return isClassCode(text.substr(0, dash)) && year.size() == 2 && allDigits(year);
}

bool isCountry(std::string_view text) {
    return allOf(text, 1, 64, [](std::uint32_t c) { return isLetter(c) || isOneOf(c, " .&()-"); });
}

bool isSchoolName(std::string_view text) {
    return allOf(text, 1, 120, [](std::uint32_t c) {
        return isLetter(c) || isDigit(c) || isOneOf(c, " .,'-()&/") || c == 0xBA || c == 0xAA;
    });
}

bool isToken(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isRequestId(std::string_view text) { return isToken(text); }

std::optional<int> wholeNumber(std::string_view text, int max) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the conversion is done
    // before the comparison with max. Leading zeros are accepted: "007" reads as 7.
    if (text.empty() || text.size() > 9 || !allDigits(text)) return std::nullopt;
    int value = std::stoi(std::string(text));
    if (value > max) return std::nullopt;
    return value;
}

}  // namespace wire::rules
