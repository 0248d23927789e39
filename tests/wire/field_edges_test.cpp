// The edge cases of the field rules that the endpoint tables do not reach.
#include "wire/field_rules.h"

#include <gtest/gtest.h>

namespace wire::rules {
namespace {

struct Case {
    const char* text;
    bool valid;
};

// Runs one rule over a table. The trace adds the text to a failure's message, since the line
// number alone would be the same for every row. Texts pass as C strings, so a case cannot contain
// a zero byte.
void expectAll(bool (*rule)(std::string_view), std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rule(c.text), c.valid);
    }
}

// The length runs from 5 to 40 characters, with a case on both sides of each limit. In the
// malformed case, 0xC3 opens a two-byte sequence but 0x28 cannot continue it.
TEST(FieldRulesTest, UserNames) {
    expectAll(&isUserName, {{"abcde", true},
                            {"abcd", false},
                            {"joão.sá", true},
                            {"ana_silva-2@x", true},
                            {"ΑΘΗΝΑ1", true},
                            {"ab cd", false},
                            {"ab\tcd", false},
                            {"ana+silva", false},
                            {"ana×silva", false},
                            {"anaé\xcc\x81silva", false},  // a combining mark is not a letter of its own
                            {"\xc3\x28xxxx", false},        // malformed UTF-8
                            {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true},
                            {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}});
}

// Day and month are checked by range, not against the calendar: 29/02/2011 passes although 2011
// was no leap year. Spaces around a number are accepted, and so is a fourth part if it is empty or
// a number, but not "x".
TEST(FieldRulesTest, BirthDatesAsTheFormAcceptsThem) {
    expectAll(&isBirthDate, {{"31/12/2010", true},
                             {"29/02/2011", true},
                             {"15/12/2010/9", true},
                             {"1/1/1", true},
                             {" 5 / 3 / 2014", true},
                             {"15/12/2010/", true},
                             {"32/01/2010", false},
                             {"15/13/2010", false},
                             {"0/1/2000", false},
                             {"15/12", false},
                             {"15/12/0", false},
                             {"15/12/-2010", false},
                             {"15/12/2010/x", false},
                             {"15.12.2010", false},
                             {"//", false},
                             {"15/12/20100", false}});
}

TEST(FieldRulesTest, EmailAddresses) {
    struct EmailCase {
        const char* text;
        // Null means the address must be refused. Otherwise this is the expected result: outer
        // spaces are trimmed and capitals stay as typed.
        const char* normalised;
    } cases[] = {
        {"ana@escola.pt", "ana@escola.pt"},
        {"  ana.b-c_d+e@mail.escola.pt ", "ana.b-c_d+e@mail.escola.pt"},
        {"Ana@Escola.PT", "Ana@Escola.PT"},
        {"ana@escola.p", nullptr},
        {"ana@escola.p7", nullptr},
        {"ana@escola", nullptr},
        {"ana@-escola.pt", nullptr},
        {"ana@escola..pt", nullptr},
        {"@escola.pt", nullptr},
        {"ana@@escola.pt", nullptr},
        {"ana silva@escola.pt", nullptr},
        {"ana\"@escola.pt", nullptr},
        {"anã@escola.pt", nullptr},
    };
    for (const EmailCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto email = normalisedEmail(c.text);
        // Stops the test on a mismatch, so below this line a value in `email` guarantees that
        // `c.normalised` is not null.
        ASSERT_EQ(email.has_value(), c.normalised != nullptr);
        if (email) {
            EXPECT_EQ(*email, c.normalised);
        }
    }
}

TEST(FieldRulesTest, ClassesCountriesAndNumbers) {
    // The label must end in a hyphen and two digits with something before them: "5A-2026" has too
    // many digits and "-26" has nothing in front.
    expectAll(&isClassLabel, {{"5A-26", true},
                              {"5.º B-26", true},
                              {"5A-2026", false},
                              {"5A-2", false},
                              {"5A", false},
                              {"-26", false},
                              {" 5A-26", false},
                              {"5A,6B-26", false}});
    expectAll(&isCountry, {{"Portugal", true},
                           {"Ilhas Virgens (brit.)", true},
                           {"St. Kitts & Nevis", true},
                           {"Guiné-bissau", true},
                           {"Côte d'Ivoire", false},
                           {"", false}});
    // The second argument is the upper limit, so 11 with a limit of 10 gives nothing. Leading
    // zeros are accepted, and an empty result keeps a failed reading distinct from a real 0.
    EXPECT_EQ(wholeNumber("0", 1), 0);
    EXPECT_EQ(wholeNumber("007", 10), 7);
    EXPECT_EQ(wholeNumber("11", 10), std::nullopt);
    EXPECT_EQ(wholeNumber("9999999999", 1000000), std::nullopt);
    EXPECT_EQ(wholeNumber("+1", 10), std::nullopt);
    EXPECT_EQ(wholeNumber("", 10), std::nullopt);
}

}  // namespace
}  // namespace wire::rules
