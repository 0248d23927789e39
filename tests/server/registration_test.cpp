// The registration form's requests, and the account they create.
#include "service_fixture.h"

namespace server::testing {
namespace {

// Requests of the registration form. They carry no token, since whoever registers has no session
// yet.
class RegistrationTest : public ServiceTest {
protected:
    // The action is set last, on a copy, so it replaces an "action" among the fields. A request
    // without any action therefore cannot be sent through here.
    Reply ask(const std::string& action, const FormFields& fields = {}) {
        FormFields all = fields;
        all["action"] = action;
        return client_.post(url("/registerLog.php"), all);
    }

    /// The ten fields the app sends for a pupil of class 6A of the teacher
    /// "velkri".
    static FormFields pupil(const std::string& user = "carla.dias", const std::string& email = "carla.dias@mail.pt") {
        // In order: user name, number, full name, birth date, school, class, e-mail, password,
        // teacher and country. School and class must be the teacher's own, so a change of c9 needs
        // c5 and c6 changed with it. User name and e-mail have to be unused, which is why they are
        // the parameters. The password holds a # and a quote to test that it comes through the
        // form and the storage unchanged.
        return {{"c1", user},       {"c2", "12"},         {"c3", "Carla Dias"},  {"c4", "31/12/2013"},
                {"c5", "VELKARIA"}, {"c6", "6A-26"},      {"c7", email},         {"c8", "pass#1'2"},
                {"c9", "velkri"},   {"c10", "Portugal"}};
    }
};
ON_BOTH_BACKENDS(RegistrationTest);

// Letters, which a user name may contain, so that the length is what gets it refused.
const std::string longText(60000, 'b');

// In this reply uOK "1" means that the name is taken; "uniqueemail" uses it the other way round,
// with "1" for a free address.
TEST_P(RegistrationTest, CheckUserSaysWhetherANameIsTaken) {
    struct Case {
        std::string name;
        std::string uOK;
    } cases[] = {
        {"ana.silva", "1"},
        {"ANA.SILVA", "1"},
        {"carla.dias", "0"},
        {"joão_2013", "0"},
        // Names that could never be registered count as taken.
        {"ana", "1"},
        {"ana silva", "1"},
        {"ana.silva' OR '1'='1", "1"},
        {"x'; DROP TABLE pupils; --", "1"},
        {"", "1"},
        {longText, "1"},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        // Cut to 40 characters, or a failure would print all 60000 of the long name.
        SCOPED_TRACE(c.name.substr(0, 40));
        Reply reply = ask("checkuser", {{"musername", c.name}});
        ASSERT_TRUE(reply.variables);
        EXPECT_EQ(*reply.variables, (FormFields{{"uOK", c.uOK}}));
    }
    // A missing field is answered like an empty one.
    EXPECT_EQ(ask("checkuser")["uOK"], "1") << "no name at all";
    // The check only reads; asking for a free name does not reserve it.
    EXPECT_EQ(snapshot(), before);
}

// Here "1" means free, unlike in "checkuser". An address that is used and one that cannot be
// stored both give "0", so the app cannot tell the two apart.
TEST_P(RegistrationTest, UniqueEmailSaysWhetherAnAddressIsFree) {
    struct Case {
        std::string email;
        std::string uOK;
    } cases[] = {
        {"carla@mail.pt", "1"},
        {"ana.silva@escola.pt", "0"},
        {"Ana.Silva@Escola.PT", "0"},
        {" ana.silva@escola.pt ", "0"},
        // Addresses the service would not store count as used.
        {"carla@mail", "0"},
        {"carla@@mail.pt", "0"},
        {"carla'--@mail.pt", "0"},
        {"x@y.pt' OR '1'='1", "0"},
        {"", "0"},
        {longText + "@mail.pt", "0"},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email.substr(0, 40));
        // Capitals and surrounding spaces do not make a used address look free.
        EXPECT_EQ(ask("uniqueemail", {{"memail", c.email}})["uOK"], c.uOK);
    }
    EXPECT_EQ(ask("uniqueemail")["uOK"], "0");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(RegistrationTest, CheckProfGivesTheTeachersSchool) {
    Reply reply = ask("checkprof", {{"musername", "velkri"}});
    ASSERT_TRUE(reply.variables);
    // "esc" is the school's name for display, and "codEscolaB" is its code, which a registration
    // sends back as c5.
    EXPECT_EQ(*reply.variables, (FormFields{{"uOK", "1"}, {"esc", "Escola do Velkaria"}, {"codEscolaB", "VELKARIA"}}));
    EXPECT_EQ(ask("checkprof", {{"musername", "prof2"}})["esc"], "EB 2,3 do Norte");

    // The teacher's code is compared with its case, unlike a pupil's user name: "VELKRI" is
    // unknown although "velkri" exists.
    for (const std::string& code : {std::string("VELKRI"), std::string("ninguem"), std::string("velkri' OR '1'='1"),
                                    std::string(""), longText}) {
        SCOPED_TRACE(code.substr(0, 40));
        Reply refused = ask("checkprof", {{"musername", code}});
        ASSERT_TRUE(refused.variables);
        // A refusal holds uOK alone, with no empty school fields beside it.
        EXPECT_EQ(*refused.variables, (FormFields{{"uOK", "0"}}));
    }
}

TEST_P(RegistrationTest, DaTurmasListsTheTeachersClassesInTheOrderAdded) {
    // Added last but first in alphabetical order, so its place at the end of the list shows that
    // the classes are not sorted. The label joins the class and the year: "5A" and "25" give
    // "5A-25".
    storage_->addClass("velkri", "5A", "25");
    EXPECT_EQ(ask("daTurmas", {{"musername", "velkri"}})["tr"], "5A-26,5B-26,6A-26,6B-26,5A-25");
    EXPECT_EQ(ask("daTurmas", {{"musername", "prof2"}})["tr"], "7C-26");
    // From here on there is nothing to list. The reply is the same empty list for an unknown
    // teacher, an injected quote, an overlong name and a missing field.
    EXPECT_EQ(ask("daTurmas", {{"musername", "semturmas"}})["tr"], "");
    EXPECT_EQ(ask("daTurmas", {{"musername", "ninguem"}})["tr"], "");
    EXPECT_EQ(ask("daTurmas", {{"musername", "velkri' OR '1'='1"}})["tr"], "");
    EXPECT_EQ(ask("daTurmas", {{"musername", longText}})["tr"], "");
    EXPECT_EQ(ask("daTurmas")["tr"], "");
}

TEST_P(RegistrationTest, RegistoBDCreatesAPupilWhoCanLogInAtOnce) {
    Reply reply = ask("registoBD", pupil());
    ASSERT_TRUE(reply.variables);
    EXPECT_EQ(*reply.variables, (FormFields{{"uOK", "1"}}));

    // The login sends the same raw password as the registration, so a # or quote altered on the
    // way would make it fail.
    Reply loggedIn = post("newSamdVelkar.php", {{"usern", "carla.dias"}, {"passw", "pass#1'2"}, {"action", "dpassword"}});
    EXPECT_EQ(loggedIn["onome"], "Carla Dias");
    EXPECT_EQ(loggedIn["aescola"], "Escola do Velkaria");
    EXPECT_EQ(loggedIn["codEscola"], "VELKARIA");
    EXPECT_EQ(loggedIn["cturma"], "6A-26");

    // Both checks now answer the other way for the new pupil, each in its own sense of uOK: name
    // taken, address not free.
    EXPECT_EQ(ask("checkuser", {{"musername", "carla.dias"}})["uOK"], "1");
    EXPECT_EQ(ask("uniqueemail", {{"memail", "carla.dias@mail.pt"}})["uOK"], "0");
    EXPECT_EQ(ask("registoBD", pupil())["uOK"], "0") << "not twice";
}

// User names are compared in a form that ignores case, and names that mix Latin and Greek letters
// are not accepted at all.
TEST_P(RegistrationTest, NamesThatReadAlikeAreOneName) {
    ASSERT_EQ(ask("registoBD", pupil("joão.case1", "joao@mail.pt"))["uOK"], "1");
    ASSERT_EQ(ask("registoBD", pupil("ΑΝΝΑ.ΣΟΦΙΑ", "anna@mail.pt"))["uOK"], "1");
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"JOÃO.CASE1", "the same name in capitals"},
        {"αννα.σοφια", "a Greek name in small letters"},
        {"ΑΝΑ.SILVA", "Greek capitals beside a Latin name"},
        {"anna.σοφια", "Latin and Greek letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ask("checkuser", {{"musername", c.name}})["uOK"], "1");
        // The address is unused, so the name has to be the reason for the refusal. As no row is
        // stored, the same address serves for all of them.
        EXPECT_EQ(ask("registoBD", pupil(c.name, "outro@mail.pt"))["uOK"], "0");
    }
    // The fixture's two pupils and the two registered above; none of the refused names added one.
    EXPECT_EQ(storage_->listPupils().size(), 4u);

    Reply capitals = post("newSamdVelkar.php", {{"usern", "JOÃO.CASE1"}, {"passw", "pass#1'2"}, {"action", "dpassword"}});
    EXPECT_EQ(capitals["onome"], "Carla Dias") << "a login by any form of the name reaches the account";
    // Neither the stored capitals nor all small letters: the login folds what is typed before it
    // looks for the account.
    EXPECT_EQ(post("newSamdVelkar.php", {{"usern", "Αννα.Σοφια"}, {"passw", "pass#1'2"}, {"action", "dpassword"}})["onome"],
              "Carla Dias");
}

TEST_P(RegistrationTest, ANameThatLooksLikeAnExistingOneIsTaken) {
    // The e-mail is built from the name, so the three pupils do not collide on their addresses.
    for (const char* latin : {"ace.poe", "abekh.mon", "ilker.tr"}) {
        ASSERT_EQ(ask("registoBD", pupil(latin, std::string(latin) + "@mail.pt"))["uOK"], "1") << latin;
    }
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"асе.рое", "Cyrillic letters that look Latin"},
        {"ΑΒΕΚΗ.ΜΟΝ", "Greek capitals that look like the Latin name's"},
        {"ılker.tr", "a dotless i"},
        {"ILKER.TR", "the same name in capitals"},
    };
    // The likeness has to be found in capitals too. The Greek "ΑΒΕΚΗ.ΜΟΝ" looks like "ABEKH.MON",
    // the capitals of a stored name, while its own small letters look quite different from
    // "abekh.mon".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ask("checkuser", {{"musername", c.name}})["uOK"], "1");
        EXPECT_EQ(ask("registoBD", pupil(c.name, "outro@mail.pt"))["uOK"], "0");
    }
    // The whole name is compared, so one more character at the end is enough to make it free.
    EXPECT_EQ(ask("checkuser", {{"musername", "ace.poe2"}})["uOK"], "0") << "a name that only starts alike is free";
    // Two pupils of the fixture and the three Latin names.
    EXPECT_EQ(storage_->listPupils().size(), 5u);
}

// A letter with an accent can be typed as one character or as a base letter and a combining mark.
// Both have to lead to one account, at registration and in all later requests.
TEST_P(RegistrationTest, ANameIsTakenInNfcAndNeedsAssignedCharacters) {
    // A hex escape runs on for as long as hex digits follow. The "o" ends it here; a letter from a
    // to f in that place would become part of the escape.
    const std::string decomposed = "joa\xcc\x83o.nfc";  // the tilde as a combining mark
    ASSERT_EQ(ask("registoBD", pupil(decomposed, "joao@mail.pt"))["uOK"], "1");
    // The new pupil is the last of the list. The literal on the right holds the precomposed
    // letter, so a name stored as it was typed would not match.
    EXPECT_EQ(storage_->listPupils().back().userName, "joão.nfc") << "kept precomposed";
    // Each spelling goes through a login, a second login with the token and a report, because each
    // of these requests looks the name up for itself.
    for (const std::string& name : {std::string("joão.nfc"), decomposed}) {
        Reply login = post("newSamdVelkar.php", {{"usern", name}, {"passw", "pass#1'2"}, {"action", "dpassword"}});
        EXPECT_EQ(login["onome"], "Carla Dias") << "one name however it is typed";
        Reply relogin = post("gera_exames.php", {{"usern", name}, {"token", login["token"]}, {"action", "devolvePass"}});
        EXPECT_EQ(relogin["onome"], "Carla Dias");
        EXPECT_EQ(post("appsinfophp.php", report(name, login["token"], 1))["erro"], "0");
    }
    // Case and composition are ignored together, not just one at a time.
    EXPECT_EQ(ask("checkuser", {{"musername", "joão.NFC"}})["uOK"], "1");

    const std::string unassigned = "ana\xcd\xb8silva";  // U+0378, in the Greek block but unassigned
    // A later Unicode version may give such a character a case or a decomposition, and with it
    // change which names count as equal. It is answered as taken, like other names that cannot be
    // registered.
    EXPECT_EQ(ask("checkuser", {{"musername", unassigned}})["uOK"], "1");
    EXPECT_EQ(ask("registoBD", pupil(unassigned, "ana2@mail.pt"))["uOK"], "0");
}

TEST_P(RegistrationTest, TheAppsRequestChainRegistersInTwoSends) {
    // First send: checks only, then the school and the classes.
    EXPECT_EQ(ask("checkuser", {{"musername", "duarte.m"}})["uOK"], "0");
    // Free, in the sense this action gives to uOK; the line above it reads "0" as free.
    EXPECT_EQ(ask("uniqueemail", {{"memail", "duarte@mail.pt"}})["uOK"], "1");
    Reply teacher = ask("checkprof", {{"musername", "prof2"}});
    EXPECT_EQ(teacher["uOK"], "1");
    EXPECT_EQ(ask("daTurmas", {{"musername", "prof2"}})["tr"], "7C-26");
    // Second send: the same checks, then the registration with the class.
    FormFields fields = pupil("duarte.m", "duarte@mail.pt");
    // The school comes from the reply to "checkprof", as in the app, so the test also covers that
    // the code handed out is one that a registration accepts.
    fields["c5"] = teacher["codEscolaB"];
    fields["c6"] = "7C-26";
    fields["c9"] = "prof2";
    EXPECT_EQ(ask("registoBD", fields)["uOK"], "1");
    // The school of "prof2" and not the one of the defaults, so all three replaced fields took
    // effect.
    EXPECT_EQ(post("newSamdVelkar.php", {{"usern", "duarte.m"}, {"passw", "pass#1'2"}, {"action", "dpassword"}})["aescola"],
              "EB 2,3 do Norte");
}

TEST_P(RegistrationTest, ARegistrationThatCannotBeTakenChangesNothing) {
    // The action is part of the fields here because the rows are posted as they stand and do not
    // pass through ask().
    const FormFields good = with(pupil(), "action", "registoBD");
    const FormFields no = {{"uOK", "0"}};
    // Most rows change one field of the valid request. The numbers 0 and 41 lie outside the
    // accepted range, and five characters are too few for a password. School, class and teacher
    // can each be valid alone and still be refused: "EB23NORTE" and "7C-26" do not belong to
    // "velkri", and "6A-25" is the right class in the wrong year.
    expectRefusals("registerLog.php", {
        // What the app once sent for teachers other than "velkri".
        {"action alone", {{"action", "registoBD"}}, no},
        {"no e-mail field", without(good, "c7"), no},
        {"user name taken", with(good, "c1", "Ana.Silva"), no},
        {"user name too short", with(good, "c1", "carl"), no},
        {"user name with a space", with(good, "c1", "carla dias"), no},
        {"user name with a quote", with(good, "c1", "carla'--"), no},
        {"user name with a statement", with(good, "c1", "x'); DROP TABLE pupils; --"), no},
        {"user name very long", with(good, "c1", longText), no},
        {"number 0", with(good, "c2", "0"), no},
        {"number 41", with(good, "c2", "41"), no},
        {"number not a number", with(good, "c2", "doze"), no},
        {"number with a quote", with(good, "c2", "12' OR '1'='1"), no},
        {"number very long", with(good, "c2", longText), no},
        {"name too short", with(good, "c3", "Al"), no},
        {"name without letters", with(good, "c3", "..."), no},
        {"name with a statement", with(good, "c3", "Carla'); DROP TABLE pupils; --"), no},
        {"name with a tag", with(good, "c3", "<b>Carla</b>"), no},
        {"name very long", with(good, "c3", longText), no},
        {"birth date day 32", with(good, "c4", "32/01/2010"), no},
        {"birth date month 13", with(good, "c4", "15/13/2010"), no},
        {"birth date day 0", with(good, "c4", "0/1/2000"), no},
        {"birth date without a year", with(good, "c4", "15/12"), no},
        {"birth date with a statement", with(good, "c4", "1/1/2010'; --"), no},
        {"birth date very long", with(good, "c4", longText), no},
        {"school not the teacher's", with(good, "c5", "EB23NORTE"), no},
        {"unknown school", with(good, "c5", "NENHUMA"), no},
        {"school with a quote", with(good, "c5", "VELKARIA' --"), no},
        {"school very long", with(good, "c5", longText), no},
        {"class of another year", with(good, "c6", "6A-25"), no},
        {"class of another teacher", with(good, "c6", "7C-26"), no},
        {"class without a year", with(good, "c6", "6A"), no},
        {"no class chosen", with(good, "c6", ""), no},
        {"class with a quote", with(good, "c6", "6A-26' OR '1'='1"), no},
        {"class very long", with(good, "c6", longText), no},
        {"e-mail taken", with(good, "c7", "ANA.SILVA@escola.pt"), no},
        {"e-mail without a domain", with(good, "c7", "carla@"), no},
        {"e-mail with a quote", with(good, "c7", "carla'@mail.pt"), no},
        {"e-mail very long", with(good, "c7", longText), no},
        {"password too short", with(good, "c8", "12345"), no},
        {"password with a line break", with(good, "c8", "abc\ndef"), no},
        {"password very long", with(good, "c8", longText), no},
        {"unknown teacher", with(good, "c9", "ninguem"), no},
        {"teacher code in another case", with(good, "c9", "VELKRI"), no},
        {"teacher with a quote", with(good, "c9", "velkri' --"), no},
        {"teacher very long", with(good, "c9", longText), no},
        {"country empty", with(good, "c10", ""), no},
        {"country with a statement", with(good, "c10", "Portugal'; DROP TABLE pupils; --"), no},
        {"country very long", with(good, "c10", longText), no},
    });
    // The same name and address are still free, so no refused row left a part of itself behind. It
    // has to come last, since it uses both up.
    EXPECT_EQ(ask("registoBD", good)["uOK"], "1") << "the good registration itself is taken";
}

// The counterpart of the refusals: unusual values that must not be turned away. Quotes and
// statements are allowed in a password, which may hold any such text.
TEST_P(RegistrationTest, TakesWhatTheFormLetsThrough) {
    struct Case {
        const char* what;
        const char* name;
        const char* value;
    } cases[] = {
        {"31/12/2010", "c4", "31/12/2010"},
        {"29/02/2011 (the day is not checked against the month)", "c4", "29/02/2011"},
        {"15/12/2010/9 (pieces after the third)", "c4", "15/12/2010/9"},
        {"an accented name with an apostrophe", "c3", "Inês D'Ávila-Gonçalves"},
        {"a country with brackets", "c10", "Ilhas Virgens (brit.)"},
        {"a country with an ampersand", "c10", "Trinidad & Tobago"},
        {"an upper-case address", "c7", "Carla.Dias@Mail.PT"},
        {"a password of quotes and semicolons", "c8", "'; DROP TABLE pupils; --"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbered from "aluno.n1" on, because all rows register in the same database and need
        // names and addresses of their own.
        std::string user = "aluno.n" + std::to_string(++n);
        // The row's value is put in last, so in the e-mail row it replaces the address made from
        // the user name.
        FormFields fields = with(pupil(user, user + "@mail.pt"), c.name, c.value);
        EXPECT_EQ(ask("registoBD", fields)["uOK"], "1");
        // Read back from the fields because one row changes the password; the others keep the
        // default.
        std::string password = fields["c8"];
        // login() gives the token, which is empty when the login fails. The account must be usable
        // and not merely accepted.
        EXPECT_FALSE(login(user, password).empty());
    }
}

TEST_P(RegistrationTest, AnUnknownActionIsAPlainNo) {
    for (const std::string& action : {std::string("apagaTudo"), std::string(""), longText}) {
        EXPECT_EQ(ask(action, {{"musername", "velkri"}})["uOK"], "0");
    }
    // Posted directly because ask() would add an action; a request with none is answered like an
    // unknown one.
    EXPECT_EQ(client_.post(url("/registerLog.php"), {{"musername", "velkri"}})["uOK"], "0");
}

}  // namespace
}  // namespace server::testing
