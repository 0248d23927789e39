// The checks the registration form makes on the device before it asks the
// platform anything, with the messages it writes under the fields. Besides
// the form's own rules they hold the typed fields to the platform's rules
// (wire/field_rules.h), which the platform would otherwise refuse without
// saying which field or why.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace account {

/// What the pupil typed into the seven text fields of the form.
struct Entries {
    std::string userName;       // campo1
    std::string name;           // campo2
    std::string password;       // campo3
    std::string passwordAgain;  // campo4
    std::string birthDate;      // campo5
    std::string email;          // campo6
    std::string teacherCode;    // campo7
};

/// The texts of the message fields info1 to info6 (index 0 to 5) after the
/// checks, and whether the request chain may start.
struct Verdict {
    std::array<std::string, 6> messages;
    bool send = false;
};

namespace messages {
inline constexpr const char* noSpaces = "Sem espaços";
inline constexpr const char* required = "Campo obrigatório.";
inline constexpr const char* userTooShort = "Mínimo 5 carateres.";
inline constexpr const char* userTooLong = "O utilizador pode ter no máximo 40 carateres.";
inline constexpr const char* userCharacters = "O utilizador só pode ter letras, algarismos e . _ - @";
inline constexpr const char* nameTooShort = "Tens de indicar um nome (Mínimo 3 carateres).";
inline constexpr const char* nameTooLong = "O nome pode ter no máximo 80 carateres.";
inline constexpr const char* nameCharacters = "O nome só pode ter letras, espaços, hífenes e apóstrofos.";
inline constexpr const char* nameWithoutLetters = "O nome tem de ter letras.";
inline constexpr const char* passwordTooShort = "Campo obrigatório (Mínimo 6 carateres).";
inline constexpr const char* passwordTooLong = "A palavra-passe pode ter no máximo 128 carateres.";
inline constexpr const char* passwordCharacters = "A palavra-passe tem um caráter que não se pode usar.";
inline constexpr const char* passwordsDiffer = "As palavras-passe não coincidem!";
inline constexpr const char* badDate = "Data inválida!";
inline constexpr const char* badEmail = "E-mail inválido!";
}  // namespace messages

/// The local checks, in their order: a space in the user name is noted and
/// the checks go on; empty fields stop them; then the first failing rule,
/// field by field from the user name to the e-mail address. The teacher
/// code is left to the platform, which says whether it knows it.
Verdict checkEntries(const Entries& entries);

/// 1 when the text is an acceptable birth date ("dd/mm/aaaa": day 1-31,
/// month 1-12, year above 0; later pieces ignored), else 0. The checks
/// also hold the date to the platform's rule, which is stricter about the
/// later pieces.
int verDatainv(std::string_view text);

/// True when the text holds, anywhere, lower-case letters, digits, ".",
/// "_" or "-", then "@", then letters, digits, "." or "-", then "." and two
/// to four lower-case letters.
bool isValidEmail(std::string_view text);

}  // namespace account
