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

TEST(UserNamesTest, ANameIsTakenInNfc) {
    struct Case {
        std::string given;
        std::optional<std::string> taken;
    } cases[] = {
        {"joa\xcc\x83o.case1", "joão.case1"},      // the tilde as a combining mark
        {"JOA\xcc\x83O.CASE1", "JOÃO.CASE1"},      // case is kept: it is the fold that ignores it
        {"joão.case1", "joão.case1"},
        {"ana\xcd\xbe" "silva", std::nullopt},      // the Greek question mark is ";" in NFC
        {"joa\xcc\x81\xcc\x83o", std::nullopt},   // two marks on one letter: no such letter
        {"ana", std::nullopt},
        {std::string(700, 'a'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.substr(0, 40));
        EXPECT_EQ(givenUserName(c.given), c.taken);
    }
}

TEST(UserNamesTest, NamesThatLookAlikeShareALook) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    } cases[] = {
        {"ace.poe", "асе.рое", true},        // Cyrillic small letters
        {"abekh.mon", "ΑΒΕΚΗ.ΜΟΝ", true},    // Greek capitals
        {"ilker.tr", "ılker.tr", true},      // a dotless i
        {"joão.case1", "JOÃO.CASE1", true},  // names that fold alike look alike
        {"maria.m", "rnaria.rn", true},      // "rn" for "m"
        {"ana.silva", "ana.silvb", false},
        {"joão.case1", "joao.case1", false},
        {"иван.петров", "ivan.petrov", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        NameLooks a = nameLooks(c.a), b = nameLooks(c.b);
        EXPECT_EQ(a.small == b.small || a.capitals == b.capitals, c.alike);
    }
    NameLooks capitals = nameLooks("JOÃO.CASE1"), small = nameLooks("joão.case1");
    EXPECT_EQ(capitals.small, small.small);
    EXPECT_EQ(capitals.capitals, small.capitals);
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
        {"ana\xcd\xb8silva", false},  // U+0378: in the Greek block, but unassigned
        {"\xce\xb1\xce\xbd\xce\xb1\xcd\xb8\xce\xb1", false},  // the same among Greek letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isNewUserName(c.name), c.allowed);
    }
}

}  // namespace
}  // namespace server
