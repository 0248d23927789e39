// The registration form: its local checks, the chain of questions to the
// platform, the two sends, the class list and the reset after a success.
#include <gtest/gtest.h>

#include "account/class_list.h"
#include "account/registration_checks.h"
#include "account_app.h"

using accounttest::AccountApp;
using platform::FormFields;

namespace {

// The order is the one `fill` relies on: entry i of its value list goes into the field named here
// at i.
const char* const fieldNames[7] = {"campo1", "campo2", "campo3", "campo4", "campo5", "campo6", "campo7"};

// The values are set by position, so a new member in the middle of `Entries` would shift them. All
// local checks accept this set, and the tests spoil one part of it at a time.
account::Entries valid() {
    return {"ana.silva", "Ana Silva", "segredo1", "segredo1", "31/12/2010", "ana@escola.pt", "velkri"};
}

// `device` comes before `app` so that the store outlives the app using it. The tests work on the
// real form through clicks and texts, and play the platform by answering its requests.
struct Form : ::testing::Test {
    platform::MemoryStore device;
    std::unique_ptr<AccountApp> app = std::make_unique<AccountApp>(device);

    void SetUp() override { open(*app); }
    // The form is reached as a pupil reaches it, through the login panel, with time allowed to
    // pass before the register button is clicked. The function returns void because the ASSERT
    // macros need it.
    static void open(AccountApp& a) {
        ASSERT_TRUE(a.started);
        a.toMenu();
        a.click("subBT.loginButton");
        a.advance(1.5);
        a.click("autenticacao.jogarRegisto");
        // Whatever was requested on the way is thrown away, so a test's first `request()` finds
        // only what the test itself caused.
        a.requests();
    }
    std::string path(const std::string& name) { return "registroVelkaria." + name; }
    stage::TextField& field(const std::string& name) { return app->at<stage::TextField>(path(name)); }
    stage::ComboBox& combo(const std::string& name) { return app->at<stage::ComboBox>(path(name)); }
    std::string text(const std::string& name) { return field(name).text(); }

    void fill(const account::Entries& e) {
        // The repeated password sits in campo4 and the teacher's code in campo7. `setText` places
        // the text without keystrokes; the test about typing uses `type` instead.
        const std::string* values[7] = {&e.userName, &e.name,  &e.password,   &e.passwordAgain,
                                        &e.birthDate, &e.email, &e.teacherCode};
        for (int i = 0; i < 7; ++i) field(fieldNames[i]).setText(*values[i]);
    }
    // Six lines serve seven fields, because both passwords report on info3. From there the numbers
    // are shifted by one: campo5 reports on info4, campo6 on info5 and campo7 on info6.
    std::array<std::string, 6> messages() {
        std::array<std::string, 6> out;
        for (int i = 0; i < 6; ++i) out[std::size_t(i)] = text("info" + std::to_string(i + 1));
        return out;
    }
    void send() { app->click(path("sendINFO")); }
    /// Answers the one request made, which must carry `action`.
    void answer(const char* action, const std::string& body) {
        // A failed ASSERT leaves only this function, with the request unanswered; the calling test
        // goes on and fails at its next step.
        auto r = app->request();
        ASSERT_EQ(r.fields.at("action"), action);
        app->reply(r, body);
    }
    /// A send of valid entries through to the reply of "checkprof".
    void passChecks(const std::string& teacherReply = "uOK=1&esc=Escola+Bonita&codEscolaB=EB") {
        send();
        answer("checkuser", "uOK=0");
        answer("uniqueemail", "uOK=1");
        answer("checkprof", teacherReply);
    }
    /// The second send: the chain of checks again, then the class list and
    /// the registration, both left unanswered.
    std::vector<platform::RecordedRequest> secondSend() {
        app->click(path("registerD"));
        answer("checkuser", "uOK=0");
        answer("uniqueemail", "uOK=1");
        answer("checkprof", "uOK=1&esc=Escola+Bonita&codEscolaB=EB");
        return app->requests();
    }
    // `index` counts from 0 in the order shown, which is the reverse of the platform's reply:
    // after "tr=5A-26,5B-26" row 1 is 5A-26.
    void chooseClass(int index) {
        app->click(path("anoturmasCB"));
        app->tap(combo("anoturmasCB").revealRow(index).centre());
    }
};

}  // namespace

// ---- The local checks ------------------------------------------------------------

TEST(BirthDate, AcceptsDayMonthYearAndIgnoresLaterPieces) {
    // The day is not compared with the length of the month, so 29/02/2011 and 31/02/2011 pass.
    // Spaces before a number are accepted, and a fourth piece is not looked at.
    for (const char* good : {"31/12/2010", "29/02/2011", "15/12/2010/9", "1/1/1", "31/02/2011", " 5/ 6/2011"})
        EXPECT_EQ(account::verDatainv(good), 1) << good;
    // Day and month must lie within 1 to 31 and 1 to 12, and a year of 0 is refused. A piece that
    // is empty or has other characters in it, as in "2010x", fails the whole date.
    for (const char* bad : {"32/01/2010", "15/13/2010", "0/1/2000", "15/12", "15/12/0", "15/0/2010", "aa/12/2010",
                            "15//2010", "15/12/", "", "15-12-2010", "15/12/2010x", "-1/12/2010"})
        EXPECT_EQ(account::verDatainv(bad), 0) << bad;
}

TEST(Email, NeedsLowerCaseAroundTheAtAndADotWithTwoToFourLetters) {
    for (const char* good : {"ana@escola.pt", "ana.silva_2-b@mail-server.co.uk", "a@b.info", "Ana@escola.pt",
                             "o meu: ana@escola.pt!", "ana@escola.ptxyz", "ana@escola.pt.COM"})
        EXPECT_TRUE(account::isValidEmail(good)) << good;
    for (const char* bad : {"anA@escola.pt", "ana@Escola.pt", "ana@escola", "ana@escola.p", "ana@.pt",
                            "ana@escola.PT", "ana@escola.COM.pt", "@escola.pt", "ana@@escola.pt", "ana@escola.c1", "",
                            "ana escola.pt"})
        EXPECT_FALSE(account::isValidEmail(bad)) << bad;
}

TEST_F(Form, TheLocalChecksWriteTheirMessagesInOrderAndSendOnlyWhenAllPass) {
    const std::string required = "Campo obrigatório.";
    struct Case {
        const char* what;
        // Each change works on a fresh copy of the valid entries, so a row names only what it
        // spoils.
        std::function<void(account::Entries&)> change;
        // A row may list fewer than six messages; the remaining ones are empty strings and are
        // compared as well, so a message on the wrong line fails the row.
        std::array<std::string, 6> messages;
        bool sent;
    };
    // Empty fields are reported together, each on its line, and a space in the user name may show
    // beside them; of the other failures only the first appears. Lengths count characters and not
    // bytes: "joão" is four characters in five bytes and is too short, while 36 letters plus
    // ".sá_" make exactly 40. Spaces count too, so "  A" is a name of three.
    const Case cases[] = {
        {"all valid", [](auto&) {}, {}, true},
        {"empty form", [](auto& e) { e = {}; }, {required, required, required, required, required, required}, false},
        {"only the repeated password empty", [](auto& e) { e.passwordAgain = ""; }, {"", "", required}, false},
        {"a space in a five-character user name", [](auto& e) { e.userName = "ana s"; }, {"Sem espaços"}, false},
        {"a space and an empty field", [](auto& e) { e.userName = "an a.s"; e.name = ""; },
         {"Sem espaços", required}, false},
        {"four characters", [](auto& e) { e.userName = "anas"; }, {"Mínimo 5 carateres."}, false},
        {"five characters", [](auto& e) { e.userName = "anass"; }, {}, true},
        {"characters, not bytes", [](auto& e) { e.userName = "joão"; }, {"Mínimo 5 carateres."}, false},
        {"a name of two", [](auto& e) { e.name = "Al"; }, {"", "Tens de indicar um nome (Mínimo 3 carateres)."},
         false},
        {"only the first failure shows", [](auto& e) { e.name = "Al"; e.password = "abc"; },
         {"", "Tens de indicar um nome (Mínimo 3 carateres)."}, false},
        {"a short password", [](auto& e) { e.password = "abc12"; },
         {"", "", "Campo obrigatório (Mínimo 6 carateres)."}, false},
        {"a short repeated password", [](auto& e) { e.passwordAgain = "abc12"; },
         {"", "", "Campo obrigatório (Mínimo 6 carateres)."}, false},
        {"passwords that differ", [](auto& e) { e.passwordAgain = "segredo2"; },
         {"", "", "As palavras-passe não coincidem!"}, false},
        {"a bad birth date", [](auto& e) { e.birthDate = "15/13/2010"; }, {"", "", "", "Data inválida!"}, false},
        {"a bad e-mail", [](auto& e) { e.email = "anA@escola.pt"; }, {"", "", "", "", "E-mail inválido!"}, false},
        {"nothing trimmed", [](auto& e) { e.name = "  A"; }, {}, true},

        // The platform's rules, each on the line of its field.
        {"a user name of 40", [](auto& e) { e.userName = std::string(36, 'a') + ".sá_"; }, {}, true},
        {"a user name of 41", [](auto& e) { e.userName = std::string(41, 'a'); },
         {"O utilizador pode ter no máximo 40 carateres."}, false},
        {"a user name of Greek letters and signs", [](auto& e) { e.userName = "ΑΘΗΝΑ-1@x"; }, {}, true},
        {"markup in the user name", [](auto& e) { e.userName = "ana<b>"; },
         {"O utilizador só pode ter letras, algarismos e . _ - @"}, false},
        {"a space and a sign", [](auto& e) { e.userName = "ana +silva"; },
         {"O utilizador só pode ter letras, algarismos e . _ - @"}, false},
        {"a name with accents, apostrophe, hyphens and points", [](auto& e) { e.name = "Maria d'Ávila-Sá J."; }, {},
         true},
        {"a name of 80", [](auto& e) { e.name = std::string(79, 'a') + "é"; }, {}, true},
        {"a name of 81", [](auto& e) { e.name = std::string(81, 'a'); },
         {"", "O nome pode ter no máximo 80 carateres."}, false},
        {"markup in the name", [](auto& e) { e.name = "<b>Ana</b>"; },
         {"", "O nome só pode ter letras, espaços, hífenes e apóstrofos."}, false},
        {"a formula as the name", [](auto& e) { e.name = "=SOMA(A1:A9)"; },
         {"", "O nome só pode ter letras, espaços, hífenes e apóstrofos."}, false},
        {"a digit in the name", [](auto& e) { e.name = "Ana 2"; },
         {"", "O nome só pode ter letras, espaços, hífenes e apóstrofos."}, false},
        {"a name without letters", [](auto& e) { e.name = "- . -"; }, {"", "O nome tem de ter letras."}, false},
        {"a password of 128", [](auto& e) { e.password = e.passwordAgain = std::string(128, 'x'); }, {}, true},
        {"a password of 129", [](auto& e) { e.password = e.passwordAgain = std::string(129, 'x'); },
         {"", "", "A palavra-passe pode ter no máximo 128 carateres."}, false},
        {"a control character in the password", [](auto& e) { e.password = e.passwordAgain = "segredo\x7f"; },
         {"", "", "A palavra-passe tem um caráter que não se pode usar."}, false},
        {"a date the form takes and the platform does not", [](auto& e) { e.birthDate = "15/12/2010/x"; },
         {"", "", "", "Data inválida!"}, false},
        {"a year of five digits", [](auto& e) { e.birthDate = "15/12/02010"; }, {"", "", "", "Data inválida!"},
         false},
        {"an address inside other words", [](auto& e) { e.email = "o meu: ana@escola.pt!"; },
         {"", "", "", "", "E-mail inválido!"}, false},
        {"an address with spaces around it", [](auto& e) { e.email = " ana@escola.pt "; }, {}, true},
    };
    for (const auto& c : cases) {
        auto entries = valid();
        c.change(entries);
        fill(entries);
        // A leftover text in the last line shows that each send clears it, also when the checks
        // fail on another line.
        field("info6").setText("antes");
        send();
        EXPECT_EQ(messages(), c.messages) << c.what;
        // Taking the requests empties the list, so each row counts only its own. They stay
        // unanswered, which does not keep the next row from sending.
        auto requests = app->requests();
        EXPECT_EQ(requests.size(), c.sent ? 1u : 0u) << c.what;
        // The pure checks agree with what the form shows.
        auto verdict = account::checkEntries(entries);
        EXPECT_EQ(verdict.messages, c.messages) << c.what;
        EXPECT_EQ(verdict.send, c.sent) << c.what;
    }
}

// ---- The request chain ------------------------------------------------------------

TEST_F(Form, TwoSendsRegisterThePupil) {
    fill(valid());
    send();
    auto checkUser = app->request();
    // The whole address is compared, so anything added after it would fail, unlike the reports,
    // whose address ends in a changing number.
    EXPECT_EQ(checkUser.url, "https://velkaria.test/registerLog.php") << "no noCache";
    EXPECT_EQ(checkUser.fields, (FormFields{{"action", "checkuser"}, {"musername", "ana.silva"}}));
    // The line is filled by hand because a free name must also wipe what stands there, and an
    // empty line could not show that.
    field("info1").setText("x");
    app->reply(checkUser, "uOK=0");
    EXPECT_EQ(text("info1"), "");
    auto email = app->request();
    EXPECT_EQ(email.fields, (FormFields{{"action", "uniqueemail"}, {"memail", "ana@escola.pt"}}));
    app->reply(email, "uOK=1");
    auto teacher = app->request();
    EXPECT_EQ(teacher.fields, (FormFields{{"action", "checkprof"}, {"musername", "velkri"}}));
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
    // The reply is form-encoded: the plus sign in "Escola+Bonita" is read as a space, as the check
    // on cLang12 shows.
    app->reply(teacher, "uOK=1&esc=Escola+Bonita&codEscolaB=EB");

    // The first pass only opens the class part.
    auto classes = app->request();
    EXPECT_EQ(classes.fields, (FormFields{{"action", "daTurmas"}, {"musername", "velkri"}}));
    EXPECT_FALSE(app->shown(path("tapaFundoB")));
    EXPECT_EQ(text("cLang12"), "Escola Bonita");
    EXPECT_EQ(app->login().registration().codEscolaRegisto(), "EB");
    // 6A-25 belongs to another school year and is left out, so two classes remain, shown as 5B-26
    // and then 5A-26.
    app->reply(classes, "tr=5A-26,5B-26,6A-25");
    ASSERT_EQ(combo("anoturmasCB").length(), 2u);
    chooseClass(1);
    EXPECT_EQ(combo("anoturmasCB").selectedLabel(), "5A-26");

    // The second registers, with the class chosen now.
    auto both = secondSend();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].fields.at("action"), "daTurmas");
    // The registration goes out together with the class request and does not wait for its reply,
    // so c6 is the class selected at the moment of sending. c5 is the school code from the
    // teacher's reply, and c10 is the country the list starts on, which the test never touches.
    EXPECT_EQ(both[1].fields, (FormFields{{"action", "registoBD"}, {"c1", "ana.silva"}, {"c2", "1"},
                                          {"c3", "Ana Silva"}, {"c4", "31/12/2010"}, {"c5", "EB"}, {"c6", "5A-26"},
                                          {"c7", "ana@escola.pt"}, {"c8", "segredo1"}, {"c9", "velkri"},
                                          {"c10", "Portugal"}}));
    EXPECT_FALSE(app->shown(path("sucessoReg")));
    app->reply(both[1], "uOK=1");
    EXPECT_TRUE(app->shown(path("sucessoReg")));
    EXPECT_EQ(text("sucessoReg.txt"),
              "Utilizador inserido com sucesso. Vais receber um e-mail para confirmar o registo (por favor verifica o "
              "spam da tua caixa de correio).");
    EXPECT_EQ(app->fields().globalCodUser, "") << "registering does not log in";
}

TEST_F(Form, ARegistrationClearsTheLoginPanelsErrorLine) {
    // The error is written by hand, which spares a failed login before the form is filled.
    app->at<stage::TextField>("autenticacao.txtError").setText("Utilizador ou palavra-chave incorreto(s).");
    fill(valid());
    passChecks();
    app->reply(app->request(), "tr=5A-26,5B-26");
    chooseClass(1);
    auto both = secondSend();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(app->text("autenticacao.txtError"), "Utilizador ou palavra-chave incorreto(s).") << "until it succeeds";
    app->reply(both[1], "uOK=1");
    EXPECT_EQ(app->text("autenticacao.txtError"), "");
}

TEST_F(Form, ATakenUserNameOrAUsedAddressEndsTheChain) {
    fill(valid());
    send();
    answer("checkuser", "uOK=1");
    EXPECT_EQ(text("info1"), "Este utilizador já está registado.");
    EXPECT_TRUE(app->requests().empty());

    // The same entries are sent again, and the chain starts from its first question; nothing of
    // the ended chain is reused.
    send();
    answer("checkuser", "uOK=0");
    answer("uniqueemail", "uOK=0");
    EXPECT_EQ(text("info5"), "Este e-mail já existe!");
    EXPECT_TRUE(app->requests().empty());
    // The cover only goes when a teacher's code is accepted, and this chain ended before that
    // question.
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
}

TEST_F(Form, ARefusedTeacherCodeShowsItsMessageAndTheNextPassOnlyOpensTheClasses) {
    fill(valid());
    // An accepted code puts the form in its registering state, recognised by the missing cover. A
    // further accepted send from here would register.
    passChecks("uOK=1&esc=Escola+Bonita&codEscolaB=EB");
    answer("daTurmas", "tr=5A-26");
    ASSERT_FALSE(app->shown(path("tapaFundoB")));
    field("campo7").setText("falso");
    passChecks("uOK=0");
    EXPECT_EQ(text("info6"), "Código do professor inválido!");
    // The refusal undoes the earlier acceptance: 47 dashes replace the school's name and the cover
    // returns, so the form is back in its checking state.
    EXPECT_EQ(text("cLang12"), std::string(47, '-'));
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
    EXPECT_EQ(app->request().fields.at("action"), "daTurmas") << "the classes are asked for anyway";

    field("campo7").setText("velkri");
    passChecks();
    // `request()` expects a single request, so this also shows that no registration went out
    // beside the class list. It would take one more accepted send to register.
    EXPECT_EQ(app->request().fields.at("action"), "daTurmas") << "no registration from the checking state";
    EXPECT_FALSE(app->shown(path("tapaFundoB")));
}

TEST_F(Form, AMessageShowingWhenTheTeacherIsAcceptedKeepsTheCoverAndRegistersNothing) {
    fill(valid());
    send();
    answer("checkuser", "uOK=0");
    answer("uniqueemail", "uOK=1");
    // The teacher's question is held open so that a second send can write a message before its
    // reply arrives.
    auto teacher = app->request();
    field("campo2").setText("");
    send();  // a second chain beside the first: its local checks fail
    EXPECT_EQ(text("info2"), "Campo obrigatório.");
    app->reply(teacher, "uOK=1&esc=Escola+Bonita&codEscolaB=EB");
    EXPECT_EQ(text("cLang12"), "Escola Bonita");
    // The school's name is written all the same, but the message still on info2 keeps the class
    // part covered.
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
    EXPECT_EQ(app->request().fields.at("action"), "daTurmas");
}

TEST_F(Form, EveryAcceptedTeacherCodeGetsTheTenFields) {
    fill(valid());
    field("campo7").setText("prof-ana");
    passChecks("uOK=1&esc=Outra&codEscolaB=OE");
    app->reply(app->request(), "tr=7B-26");
    // Once the class part is open, sendINFO registers just as registerD does, since the form's
    // state decides and not the button.
    passChecks("uOK=1&esc=Outra&codEscolaB=OE");
    auto requests = app->requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& fields = requests[1].fields;
    // The eleven are `action` and the ten fields c1 to c10.
    EXPECT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields.at("c9"), "prof-ana");
    EXPECT_EQ(fields.at("c5"), "OE");
    // No class was chosen by hand: a fresh list selects its first entry, here the only one.
    EXPECT_EQ(fields.at("c6"), "7B-26");
}

TEST_F(Form, ARefusedRegistrationSaysSoAFailedRequestNothingAndTheNextSendStartsAgain) {
    fill(valid());
    passChecks();
    app->reply(app->request(), "tr=5A-26");
    // The first pass opened the class part, so this one sends two requests, with the registration
    // at index 1.
    passChecks();
    auto requests = app->requests();
    ASSERT_EQ(requests.size(), 2u);
    app->reply(requests[1], "uOK=0");
    EXPECT_FALSE(app->shown(path("sucessoReg")));
    // A refusal leaves the form in the registering state, so the pupil can correct the entries and
    // register with the next send, without opening the classes again.
    EXPECT_FALSE(app->shown(path("tapaFundoB"))) << "still registering";
    EXPECT_EQ(messages(), (std::array<std::string, 6>{"", "", "", "", "",
                                                      "O registo não foi aceite. Revê os dados e tenta outra vez."}));

    send();
    app->fail(app->request());
    EXPECT_TRUE(app->requests().empty());
    // The new send has already cleared the refusal's message, and the failed request puts nothing
    // in its place.
    EXPECT_EQ(messages(), (std::array<std::string, 6>{}));
    send();
    // After a failure the chain does not resume at the question that failed but begins again with
    // the user name.
    EXPECT_EQ(app->request().fields.at("action"), "checkuser");
}

TEST_F(Form, ASendAgainAfterARefusalRegistersInTheClassChosen) {
    fill(valid());
    passChecks();
    app->reply(app->request(), "tr=5A-26,5B-26,6A-25");
    ASSERT_EQ(combo("anoturmasCB").selectedLabel(), "5B-26") << "the list starts on its first class";
    chooseClass(1);
    ASSERT_EQ(combo("anoturmasCB").selectedLabel(), "5A-26");

    // Refused: the class list's reply comes after the registration's.
    auto first = secondSend();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].fields.at("c6"), "5A-26");
    // The registration is answered before the class list. The late list must then neither move the
    // selection nor wipe the refusal's message from info6.
    app->reply(first[1], "uOK=0");
    app->reply(first[0], "tr=5A-26,5B-26,6A-25");
    EXPECT_EQ(combo("anoturmasCB").selectedLabel(), "5A-26") << "still offered: still chosen";
    EXPECT_EQ(text("info6"), "O registo não foi aceite. Revê os dados e tenta outra vez.");

    // Mended and sent again: the class chosen, whatever order the replies take.
    field("campo2").setText("Ana Sofia Silva");
    auto again = secondSend();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].fields.at("c3"), "Ana Sofia Silva");
    EXPECT_EQ(again[1].fields.at("c6"), "5A-26");
    // This time the list's reply comes first, so both orders are covered.
    app->reply(again[0], "tr=5A-26,5B-26,6A-25");
    app->reply(again[1], "uOK=1");
    EXPECT_TRUE(app->shown(path("sucessoReg")));
    EXPECT_EQ(messages(), (std::array<std::string, 6>{}));
}

TEST_F(Form, TheClassListKeepsTheChoiceOnlyWhileItIsOffered) {
    fill(valid());
    passChecks();
    app->reply(app->request(), "tr=5A-26,5B-26,7C-26");
    chooseClass(2);
    ASSERT_EQ(combo("anoturmasCB").selectedLabel(), "5A-26");
    struct Case {
        const char* classes;
        const char* chosen;
    };
    // The rows build on one another, since each starts from the selection the last one left. 5A-26
    // survives two new lists, and when it is gone 7C-26, the first shown, takes its place. The
    // empty list then leaves no selection, so the last row starts on its first class. Reordering
    // the rows would change the expected values.
    const Case cases[] = {
        {"tr=7C-26,5A-26", "5A-26"},   // another place in the list
        {"tr=5A-26,8A-26", "5A-26"},   // a class added
        {"tr=5B-26,7C-26", "7C-26"},   // gone: the first of the list, as a fresh list
        {"tr=", ""},                   // none at all
        {"tr=5A-26,6A-26", "6A-26"},   // nothing was chosen: the first again
    };
    for (const auto& c : cases) {
        // Calling `da_turmas` directly asks for the classes without going through the checks.
        app->login().registration().da_turmas();
        app->reply(app->request(), c.classes);
        EXPECT_EQ(combo("anoturmasCB").selectedLabel(), c.chosen) << c.classes;
    }
}

TEST_F(Form, ANameLongerThanTheFormTakesIsRefusedWholeWithAMessage) {
    fill(valid());
    field("campo2").setText("");
    // Typed as a pupil types it: every character lands, none is cut.
    const std::string longName = "Ana Beatriz Carolina Duarte Esteves Ferreira Gonçalves Henriques Inácio Jesus Lopes";
    // This guards the test's own data: the name must have more than 80 characters, counted as
    // characters because of its accents, or the refusal below would prove nothing.
    ASSERT_GT(stage::utf8Length(longName), 80u);
    app->type(path("campo2"), longName);
    EXPECT_EQ(text("campo2"), longName);
    send();
    EXPECT_EQ(text("info2"), "O nome pode ter no máximo 80 carateres.");
    EXPECT_TRUE(app->requests().empty()) << "nothing sent";

    // Every text field takes more than the platform's rule allows, so that a
    // text too long reaches the checks whole.
    const std::pair<const char*, std::size_t> limits[] = {
        {"campo1", 40}, {"campo2", 80}, {"campo3", 128}, {"campo4", 128}, {"campo5", 24}, {"campo6", 254}, {"campo7", 32}};
    // If a field stopped at the limit itself, a longer text would be cut to fit and would pass the
    // checks. A name of 81 would then be registered without its last character and without a word
    // to the pupil.
    for (auto [name, rule] : limits) EXPECT_GT(std::size_t(field(name).maxChars()), rule) << name;
}

TEST_F(Form, TheAnswersTakeTheFocusAwayFromTheForm) {
    fill(valid());
    send();
    answer("checkuser", "uOK=0");
    answer("uniqueemail", "uOK=1");
    // The click puts the focus in a field while the teacher's question is open, so there is a
    // focus for the reply to take away.
    app->click(path("campo2"));
    ASSERT_EQ(app->stage().focus(), &field("campo2"));
    answer("checkprof", "uOK=1&esc=E&codEscolaB=EB");
    EXPECT_EQ(app->stage().focus(), nullptr);
}

// ---- The class list --------------------------------------------------------------

TEST(ClassList, ShowsTheClassesOfTheSchoolYearFromTheLastToTheFirst) {
    struct Case {
        platform::Date today;
        std::vector<std::string> classes;
    };
    // The school year is named after the year it ends in and changes on 1 October: 20 September
    // 2025 still gives 25, 1 October 2025 already 26, and March 2026 is 26 as well.
    const Case cases[] = {
        {{2025, 11, 15}, {"5B-26", "5A-26"}},
        {{2026, 3, 10}, {"5B-26", "5A-26"}},
        {{2025, 9, 20}, {"6A-25"}},
        {{2025, 10, 1}, {"5B-26", "5A-26"}},
        {{2025, 12, 31}, {"5B-26", "5A-26"}},
    };
    for (const auto& c : cases) {
        platform::MemoryStore device;
        // Each row needs its own app because the day is handed over when the app is built.
        AccountApp app(device, 1, c.today);
        app.toMenu();
        app.click("subBT.loginButton");
        app.advance(1.5);
        app.click("autenticacao.jogarRegisto");
        app.requests();
        app.login().registration().da_turmas();
        app.reply(app.request(), "tr=5A-26,5B-26,6A-25");
        std::vector<std::string> shown;
        for (const auto& item : app.at<stage::ComboBox>("registroVelkaria.anoturmasCB").items())
            shown.push_back(item.label);
        EXPECT_EQ(shown, c.classes) << c.today.year << "-" << c.today.month << "-" << c.today.day;
    }
}

TEST(ClassList, KeepsOnlyAnExactYearBetweenTheFirstDashAndTheNext) {
    // The year is the piece between the first dash and the next one or the end, and it must match
    // exactly: "7C-26-tarde" stays, while "8A-260", "9B-2" and "26-X" go, as do entries without a
    // dash. The result runs from the last entry of the reply to the first and is not sorted by
    // name.
    EXPECT_EQ(account::classesOfYear("7C-26-tarde,8A-260,9B-2,26-X,SemAno,,6A-26", "26"),
              (std::vector<std::string>{"6A-26", "7C-26-tarde"}));
    EXPECT_EQ(account::classesOfYear("", "26"), std::vector<std::string>{});
    // October 2099 belongs to the year ending in 2100, of which the last two digits are kept.
    // January 2008 shows that the leading zero stays.
    EXPECT_EQ(account::schoolYearCode({2099, 10, 1}), "00");
    EXPECT_EQ(account::schoolYearCode({2008, 1, 1}), "08");
}

TEST_F(Form, AClassReplyWithoutAListChangesNothing) {
    app->login().registration().da_turmas();
    app->reply(app->request(), "tr=5A-26");
    app->login().registration().da_turmas();
    // A reply with no `tr` at all leaves the list as it was, whereas an empty `tr` is a valid
    // answer and empties it.
    app->reply(app->request(), "uOK=1");
    EXPECT_EQ(combo("anoturmasCB").length(), 1u);
    app->login().registration().da_turmas();
    app->reply(app->request(), "tr=");
    EXPECT_EQ(combo("anoturmasCB").length(), 0u);
}

// ---- Opening, success and reset -----------------------------------------------------

TEST_F(Form, OpeningAgainRefillsTheListsAndKeepsWhatWasTyped) {
    field("campo1").setText("ana.silva");
    // Another country is selected first, so that finding Portugal again shows that opening the
    // form sets it anew.
    combo("paisesCB").setSelectedIndex(3);
    app->click(path("btfechar"));
    app->click("autenticacao.jogarRegisto");
    auto& numbers = combo("numberCB");
    // Exactly 40 after the second opening means that the list is replaced and not added to.
    ASSERT_EQ(numbers.length(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(numbers.itemAt(i)->label, std::to_string(i + 1));
    auto& countries = combo("paisesCB");
    EXPECT_EQ(countries.length(), 174u);
    EXPECT_EQ(countries.selectedLabel(), "Portugal");
    EXPECT_EQ(countries.selectedIndex(), 135);
    EXPECT_EQ(countries.itemAt(0)->label, "África do Sul");
    EXPECT_EQ(countries.itemAt(173)->label, "Zimbábue");
    EXPECT_EQ(text("campo1"), "ana.silva");
    EXPECT_TRUE(field("campo3").masked());
    EXPECT_TRUE(field("campo4").masked());
    EXPECT_FALSE(app->at(path("regInfo")).mouseEnabled());
    const std::pair<const char*, const char*> labels[] = {
        {"cLang1", "Utilizador*:"}, {"cLang2", "Nome*:"}, {"cLang3", "Palavra-passe*:"},
        {"cLang4", "Repete a palavra-passe*:"}, {"cLang5", "Data de nascimento (dd/mm/aaaa)*:"}, {"cLang6", "País*:"},
        {"cLang7", "Código do professor*:"}, {"cLang8", "Ano/Turma*:"}, {"cLang11", "Escola:"}, {"TOPtxt", "Registo"},
        {"regInfo", "Registo"}};
    for (auto [name, label] : labels) EXPECT_EQ(text(name), label) << name;
}

TEST_F(Form, OpeningAgainReturnsToChecking) {
    fill(valid());
    passChecks();
    ASSERT_FALSE(app->shown(path("tapaFundoB")));
    app->click(path("btfechar"));
    app->click("autenticacao.jogarRegisto");
    // The cover is back although a teacher's code had been accepted, so the class part has to be
    // opened again by an accepted send.
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
}

TEST_F(Form, ClosingTheSuccessPanelResetsTheFormFromTheSettings) {
    fill(valid());
    passChecks();
    app->reply(app->request(), "tr=5A-26,5B-26");
    // The number is moved off the first entry so that the reset has something to undo.
    combo("numberCB").setSelectedIndex(7);
    passChecks();
    app->reply(app->requests().at(1), "uOK=1");
    ASSERT_TRUE(app->shown(path("sucessoReg")));

    // The settings change while the form is open, so the values expected below can only come from
    // reading them again at the reset.
    app->settings.teacherCode = "prof-x";
    app->settings.schoolName = "Escola de Teste";
    app->click(path("sucessoReg.btfechar"));
    EXPECT_FALSE(app->shown(path("sucessoReg")));
    EXPECT_TRUE(app->shown(path("tapaFundoB")));
    EXPECT_TRUE(app->shown("registroVelkaria")) << "the form stays";
    // Only the first six fields are emptied; campo7 gets the teacher's code from the settings
    // instead.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text(fieldNames[i]), "") << fieldNames[i];
    EXPECT_EQ(messages(), (std::array<std::string, 6>{}));
    EXPECT_EQ(text("campo7"), "prof-x");
    EXPECT_EQ(text("cLang12"), "Escola de Teste");
    EXPECT_EQ(combo("numberCB").selectedIndex(), 0);
    EXPECT_EQ(combo("anoturmasCB").selectedIndex(), 0);
    // The reset goes to the first entry of the country list, unlike opening the form, which
    // selects Portugal.
    EXPECT_EQ(combo("paisesCB").selectedLabel(), "África do Sul");
}

TEST(FormDefaults, TheTeacherCodeAndTheSchoolStartFromTheSettings) {
    platform::MemoryStore device;
    AccountApp app(device);
    // The form has not been opened here, so these values are already in place when the app starts.
    EXPECT_EQ(app.text("registroVelkaria.campo7"), "velkri");
    EXPECT_EQ(app.text("registroVelkaria.cLang12"), "Escola do Velkaria");
}

TEST_F(Form, TypingAndTabStayInsideTheForm) {
    app->type(path("campo1"), "ana.silva");
    std::vector<std::string> fields;
    // Eight text fields are collected, one more than the form has, to see Tab come round to the
    // start. The limit of 30 ends the loop if it never does.
    for (int i = 0; i < 30 && fields.size() < 8; ++i) {
        app->stage().keyDown(stage::Key::Tab);
        stage::Node* focus = app->stage().input().focus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->path().rfind("registroVelkaria.", 0), 0u) << focus->path() << " is outside the form";
        // Tab also stops on nodes that are not text fields. `input().focus()` names those too, so
        // they are checked to lie inside the form, but only text fields enter the list.
        if (auto* field = app->stage().focus()) fields.push_back(field->name());
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"campo2", "campo3", "campo4", "campo5", "campo6", "campo7", "campo1",
                                                "campo2"}));
    app->type(path("campo3"), "segredo1");
    EXPECT_EQ(text("campo3"), "segredo1");
    // The field keeps the real password for sending while the text it displays must not contain
    // it.
    EXPECT_EQ(field("campo3").displayText().find("segredo"), std::string::npos);
}
