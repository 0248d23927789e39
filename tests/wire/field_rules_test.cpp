// The characters of the platform's field rules that the registration form
// checks on the device, one by one, at the edges of their sets.
#include "wire/field_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace wire::rules;

TEST(FieldCharacters, LettersUserNamesNamesAndPasswords) {
    struct Case {
        char32_t c;
        bool letter, userName, personName, password;
    };
    // The signs × and ÷ lie among the accented letters of Latin-1, so a plain range check would
    // wrongly take them for letters. Among these cases, a new password refuses just the control
    // characters: tab, U+007F and U+0085.
    const Case cases[] = {
        {U'a', true, true, true, true},       {U'Z', true, true, true, true},
        {U'ç', true, true, true, true},       {U'Ã', true, true, true, true},
        {U'ß', true, true, true, true},       {U'Ω', true, true, true, true},   // Greek
        {U'ж', true, true, true, true},       {U'ẞ', true, true, true, true},   // Latin Extended Additional
        {U'×', false, false, false, true},    {U'÷', false, false, false, true},
        {U'7', false, true, false, true},     {U' ', false, false, true, true},
        {U'.', false, true, true, true},      {U'-', false, true, true, true},
        {U'_', false, true, false, true},     {U'@', false, true, false, true},
        {U'\'', false, false, true, true},    {U'<', false, false, false, true},
        {U'=', false, false, false, true},    {U'\u0301', false, false, false, true},  // a combining accent
        {U'\u00A0', false, false, false, true},  // no-break space
        {U'\t', false, false, false, false},  {U'\x7f', false, false, false, false},
        {U'\u0085', false, false, false, false},
    };
    for (const auto& c : cases) {
        // Traces the code point as a decimal number, because several of these characters would be
        // invisible in a message; U+0301 appears as 769.
        SCOPED_TRACE(std::to_string(std::uint32_t(c.c)));
        EXPECT_EQ(isLetter(c.c), c.letter);
        EXPECT_EQ(isUserNameCharacter(c.c), c.userName);
        EXPECT_EQ(isPersonNameCharacter(c.c), c.personName);
        EXPECT_EQ(isNewPasswordCharacter(c.c), c.password);
    }
}

// Each pair straddles a limit, using characters of more than one byte. For user names, 38 + 2
// makes 40 characters in 42 bytes and passes, while 39 + 2 fails. Person names stop at 80
// characters and new passwords at 128.
TEST(FieldCharacters, TheWholeRulesCountCharactersNotBytes) {
    EXPECT_TRUE(isUserName(std::string(38, 'a') + "çã"));
    EXPECT_FALSE(isUserName(std::string(39, 'a') + "çã"));
    EXPECT_TRUE(isPersonName(std::string(79, 'a') + "é"));
    EXPECT_FALSE(isPersonName(std::string(80, 'a') + "é"));
    // Each of these characters is allowed in a name, so the refusal comes from the rule on the
    // whole text.
    EXPECT_FALSE(isPersonName("- . '")) << "no letter";
    EXPECT_TRUE(isNewPassword(std::string(127, 'x') + "€"));
    EXPECT_FALSE(isNewPassword(std::string(128, 'x') + "€"));
}

}  // namespace
