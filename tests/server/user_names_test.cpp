// User names by their folded form, and the rule for new names.
#include <gtest/gtest.h>

#include "server/rules/user_names.h"

namespace server {
namespace {

TEST(UserNamesTest, NamesThatReadAlikeFoldAlike) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"ana.silva", "ANA.SILVA", true},
        {"joão.case1", "JOÃO.CASE1", true},
        {"joão.case1", "joa\xcc\x83o.case1", true},  // the tilde as a combining mark
        {"ÇÉDILLE", "çédille", true},
        {"straße", "STRASSE", true},
        {"ΑΝΝΑ.ΣΟΦΙΑ", "αννα.σοφια", true},
        {"ΟΔΥΣΣΕΑΣ", "οδυσσεας", true},   // the final sigma
        {"ΟΔΥΣΣΕΑΣ", "οδυσσεaς", false},  // a Latin "a" is not a Greek alpha
        {"ИВАН.ПЕТРОВ", "иван.петров", true},
        {"ﬁlipe", "filipe", true},         // a ligature folds to its letters
        {"ana.silva", "ΑΝΑ.SILVA", false},  // Greek capitals: caught by the script rule instead
        {"joão.case1", "joao.case1", false},
        {"ana_silva", "ana-silva", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(foldedUserName(c.a) == foldedUserName(c.b), c.same);
    }
}

TEST(UserNamesTest, ANewNameKeepsToOneScriptAndFoldsToAName) {
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"ana.silva", true},
        {"joão_2013", true},
        {"ΑΝΝΑ.ΣΟΦΙΑ", true},
        {"иван.петров-7", true},
        {"ΑΝΑ.SILVA", false},
        {"аna.silva", false},  // a Cyrillic "а"
        {"joão.σ", false},
        {"иван.ΣΟΦΙΑ", false},
        {"ana;silva", false},
        {"ana\xcd\xbe" "silva", false},  // the Greek question mark, which folds to ";"
        {"ana", false},
        {"ana silva", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isNewUserName(c.name), c.allowed);
    }
}

}  // namespace
}  // namespace server
