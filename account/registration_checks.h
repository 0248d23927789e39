// The checks the registration form makes on the device before it asks the
// platform anything, with the messages it writes under the fields.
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
inline constexpr const char* nameTooShort = "Tens de indicar um nome (Mínimo 3 carateres).";
inline constexpr const char* passwordTooShort = "Campo obrigatório (Mínimo 6 carateres).";
inline constexpr const char* passwordsDiffer = "As passwords não coincidem!";
inline constexpr const char* badDate = "Data inválida!";
inline constexpr const char* badEmail = "Email inválido!";
}  // namespace messages

/// The local checks, in their order: a space in the user name is noted and
/// the checks go on; empty fields stop them; then the first failing rule.
Verdict checkEntries(const Entries& entries);

/// 1 when the text is an acceptable birth date ("dd/mm/aaaa": day 1-31,
/// month 1-12, year above 0; later pieces ignored), else 0.
int verDatainv(std::string_view text);

/// True when the text holds, anywhere, lower-case letters, digits, ".",
/// "_" or "-", then "@", then letters, digits, "." or "-", then "." and two
/// to four lower-case letters.
bool isValidEmail(std::string_view text);

}  // namespace account
