#include "account/registration_checks.h"

#include <optional>
#include <vector>

#include "common/text.h"
#include "stage/text_field.h"
#include "utf8/utf8.h"
#include "wire/field_rules.h"

namespace account {

namespace {

std::size_t length(const std::string& text) { return stage::utf8Length(text); }

/// A piece of a date read as a whole number: digits with spaces around them.
std::optional<long> datePiece(std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (piece.empty()) return std::nullopt;
    long value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        if (value < 100000) value = value * 10 + (c - '0');  // capped: only ranges are checked
    }
    return value;
}

namespace rules = wire::rules;

/// True when every character of a well-formed text passes `allowed`;
/// spaces are let through when `spacesNoted` (the user name's space has a
/// message of its own).
bool onlyCharacters(std::string_view text, bool (*allowed)(char32_t), bool spacesNoted = false) {
    return utf8::forEach(text, [&](char32_t c) { return (spacesNoted && c == ' ') || allowed(c); });
}

bool hasLetter(std::string_view text) {
    return !utf8::forEach(text, [](char32_t c) { return !rules::isLetter(c); });
}

/// The message for the first of a field's rules it fails, or null.
const char* userNameProblem(const std::string& text) {
    if (length(text) < rules::userNameLength.min) return messages::userTooShort;
    if (length(text) > rules::userNameLength.max) return messages::userTooLong;
    if (!onlyCharacters(text, rules::isUserNameCharacter, true)) return messages::userCharacters;
    return nullptr;
}

const char* nameProblem(const std::string& text) {
    if (length(text) < rules::personNameLength.min) return messages::nameTooShort;
    if (length(text) > rules::personNameLength.max) return messages::nameTooLong;
    if (!onlyCharacters(text, rules::isPersonNameCharacter)) return messages::nameCharacters;
    if (!hasLetter(text)) return messages::nameWithoutLetters;
    return nullptr;
}

const char* passwordProblem(const Entries& e) {
    for (const std::string* text : {&e.password, &e.passwordAgain})
        if (length(*text) < rules::newPasswordLength.min) return messages::passwordTooShort;
    if (e.passwordAgain != e.password) return messages::passwordsDiffer;
    if (length(e.password) > rules::newPasswordLength.max) return messages::passwordTooLong;
    if (!onlyCharacters(e.password, rules::isNewPasswordCharacter)) return messages::passwordCharacters;
    return nullptr;
}

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool inLocalPart(char c) { return isLowerLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '-'; }
bool inDomain(char c) { return isLowerLetter(c) || isDigit(c) || c == '.' || c == '-'; }

}  // namespace

int verDatainv(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t slash = text.find('/', start);
        pieces.push_back(text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos || pieces.size() == 3) break;
        start = slash + 1;
    }
    if (pieces.size() < 3) return 0;
    auto day = datePiece(pieces[0]), month = datePiece(pieces[1]), year = datePiece(pieces[2]);
    if (!day || !month || !year) return 0;
    return *day >= 1 && *day <= 31 && *month >= 1 && *month <= 12 && *year > 0 ? 1 : 0;
}

bool isValidEmail(std::string_view text) {
    // Each "@" with a local-part character before it may start a match; the
    // domain run after it must reach a "." followed by two lower-case letters
    // (a third and fourth may follow, and so may anything else).
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '@' || !inLocalPart(text[at - 1])) continue;
        for (std::size_t k = at + 1; k < text.size() && inDomain(text[k]); ++k) {
            bool dotWithLetters = text[k] == '.' && k >= at + 2 && k + 2 < text.size() &&
                                  isLowerLetter(text[k + 1]) && isLowerLetter(text[k + 2]);
            if (dotWithLetters) return true;
        }
    }
    return false;
}

Verdict checkEntries(const Entries& e) {
    Verdict v;
    auto& info = v.messages;
    bool spaceInUserName = common::removeSpaces(e.userName) != e.userName;
    if (spaceInUserName) info[0] = messages::noSpaces;

    // Every empty field gets its message; the two passwords share one line.
    const std::pair<const std::string*, int> required[] = {
        {&e.userName, 0}, {&e.name, 1}, {&e.password, 2}, {&e.passwordAgain, 2},
        {&e.birthDate, 3}, {&e.email, 4}, {&e.teacherCode, 5},
    };
    bool anyEmpty = false;
    for (const auto& [text, line] : required) {
        if (!text->empty()) continue;
        info[std::size_t(line)] = messages::required;
        anyEmpty = true;
    }
    if (anyEmpty) return v;

    if (const char* problem = userNameProblem(e.userName)) {
        info[0] = problem;
    } else if (const char* problem = nameProblem(e.name)) {
        info[1] = problem;
    } else if (const char* problem = passwordProblem(e)) {
        info[2] = problem;
    } else if (verDatainv(e.birthDate) == 0 || !rules::isBirthDate(e.birthDate)) {
        info[3] = messages::badDate;
    } else if (!isValidEmail(e.email) || !rules::normalisedEmail(e.email)) {
        info[4] = messages::badEmail;
    } else if (!spaceInUserName) {
        v.send = true;
    }
    return v;
}

}  // namespace account
