// The rules that a form field's value must meet before the platform acts on
// it, written once for both sides: the service holds every request to them,
// and the app's registration form checks the fields a pupil types against
// the same rules first, so that it can say which field is wrong and why.
// Every value has a length limit; the texts that end up in the database or
// in a reply are held to a small set of characters, so that quotes,
// semicolons, brackets and control characters never get that far. Values
// reach these rules already decoded, as valid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wire::rules {

/// How many characters (code points) a text may have.
struct Length {
    std::size_t min;
    std::size_t max;
};

inline constexpr Length userNameLength{5, 40};
inline constexpr Length newPasswordLength{6, 128};
inline constexpr Length personNameLength{3, 80};

/// A letter: Latin (with or without accents, not × and ÷), Greek or
/// Cyrillic.
bool isLetter(char32_t c);
/// A letter, a digit, ".", "_", "-" or "@".
bool isUserNameCharacter(char32_t c);
/// A letter, a space, "'", "-" or ".".
bool isPersonNameCharacter(char32_t c);
/// Anything but a control character.
bool isNewPasswordCharacter(char32_t c);

/// A user name: `userNameLength` characters, each an `isUserNameCharacter`.
/// No spaces.
bool isUserName(std::string_view text);

/// A password as the registration takes it: `newPasswordLength`
/// characters, any but control characters.
bool isNewPassword(std::string_view text);

/// A password as a login may send it: 1 to 1024 bytes. It is only ever
/// compared with a hash.
bool isLoginPassword(std::string_view text);

/// A person's name: `personNameLength` characters, each an
/// `isPersonNameCharacter`, with at least one letter.
bool isPersonName(std::string_view text);

/// A birth date as the app's form accepts it: at least three pieces
/// separated by "/", the first three a day from 1 to 31, a month from 1 to 12
/// and a year above 0; the pieces may have spaces around them, and any
/// further pieces must be digits or empty. At most 24 bytes.
bool isBirthDate(std::string_view text);

/// The address without surrounding spaces when it is a plain e-mail address
/// (local part of letters, digits and ". _ % + -", a domain of at least two
/// labels ending in two or more letters, at most 254 bytes in all).
std::optional<std::string> normalisedEmail(std::string_view text);

/// Teacher and school codes: 1 to 32 of A-Z a-z 0-9 "_" "-".
bool isCode(std::string_view text);

/// A class code such as "5A" or "5.º B": 1 to 16 characters, letters,
/// digits, spaces, "." and the ordinal marks, never "-" or "," (a class is
/// listed as "CODE-YY", and lists are joined with ",").
bool isClassCode(std::string_view text);

/// A class label "CODE-YY": a class code, "-", two digits.
bool isClassLabel(std::string_view text);

/// A country's name as the app lists them: 1 to 64 characters, letters,
/// spaces and ". & ( ) -".
bool isCountry(std::string_view text);

/// A school's name: 1 to 120 characters, letters, digits, spaces and
/// ". , ' - ( ) & º ª /".
bool isSchoolName(std::string_view text);

/// A session token: exactly 32 lower-case hex digits.
bool isToken(std::string_view text);
/// A report's request id: 128 bits as 32 lower-case hex digits, as a token.
bool isRequestId(std::string_view text);

/// A whole number written with 1 to 9 ASCII digits and no sign, up to `max`.
std::optional<int> wholeNumber(std::string_view text, int max);

}  // namespace wire::rules
