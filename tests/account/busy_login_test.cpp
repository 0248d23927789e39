// A login the platform was too busy to check: its reply says how long to
// wait (`espera`), the panel says the server is busy, and the same login is
// sent once more by itself after that wait, on the stage's clock.
#include <gtest/gtest.h>

#include "account_app.h"

using accounttest::AccountApp;
using platform::FormFields;

namespace {

// The two texts tell the outcomes apart: a reply that names a wait gives `busy`, while an empty
// name without a usable wait gives `wrong`.
constexpr const char* busy = "O servidor está ocupado. Tenta outra vez daqui a pouco.";
constexpr const char* wrong = "Utilizador ou palavra-chave incorreto(s).";
// Compared as a whole map, so a missing or extra field fails just as a changed value does.
const FormFields sent = {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "dpassword"}};

// `device` stands before `app` because the app holds a reference to it: it is built first and
// destroyed last.
struct BusyLogin : ::testing::Test {
    platform::MemoryStore device;
    AccountApp app{device};
    void SetUp() override {
        ASSERT_TRUE(app.started);
        app.toMenu();
    }
    /// Submits ana.silva's login and answers it with `body`.
    void submitAndAnswer(const std::string& body) { app.reply(app.submitLogin("ana.silva", "segredo1", false), body); }
};

}  // namespace

TEST_F(BusyLogin, SaysSoAndSendsTheSameLoginOnceMoreAfterTheWait) {
    // An empty `onome` alone would be a refusal; the positive `espera` turns it into a wait of 5
    // s.
    submitAndAnswer("onome=&espera=5");
    EXPECT_EQ(app.text("autenticacao.txtError"), busy);
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_EQ(app.fields().globalCodUser, "");

    // The wait counts from the reply: at 4.9 s nothing has gone out, at 4.9 + 0.2 = 5.1 s the
    // login has. The password is edited in between, so a resend that read the fields again would
    // carry "editada".
    app.advance(4.9);
    EXPECT_TRUE(app.requests().empty()) << "not before the wait";
    app.at<stage::TextField>("autenticacao.passwordVelkar").setText("editada");
    app.advance(0.2);
    auto again = app.request();
    EXPECT_EQ(again.fields, sent) << "what was sent, even if the fields changed since";

    app.reply(again, "onome=&espera=5");
    EXPECT_EQ(app.text("autenticacao.txtError"), busy);
    // The second busy reply also asks for 5 s; 30 s would show a further resend.
    app.advance(30);
    EXPECT_TRUE(app.requests().empty()) << "once more, not again and again";
}

TEST_F(BusyLogin, TheLoginSentAgainLogsInAsAnyOther) {
    submitAndAnswer("onome=&espera=2");
    // Exactly the wait: a resend is due at 2 s, not just after it.
    app.advance(2);
    app.reply(app.request(), accounttest::loginReplyBody());
    EXPECT_EQ(app.fields().globalCodUser, "ana.silva");
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_EQ(app.text("autenticacao.txtError"), "");
    EXPECT_TRUE(app.shown("subBT.nomeUserLG"));
}

TEST_F(BusyLogin, WhatThePupilDoesMeanwhileReplacesTheLoginSentAgain) {
    struct Case {
        const char* what;
        void (*act)(AccountApp&);
        std::size_t requests;  ///< what the action itself sends
    } cases[] = {
        {"presses Entrar", [](AccountApp& app) { app.click("autenticacao.loginEntrar"); }, 1},
        {"closes the panel", [](AccountApp& app) { app.click("autenticacao.btfechar"); }, 0},
        {"plays without a login", [](AccountApp& app) { app.click("autenticacao.jogarSemRegisto"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemoryStore store;
        AccountApp fresh{store};
        fresh.toMenu();
        fresh.reply(fresh.submitLogin("ana.silva", "segredo1", false), "onome=&espera=3");
        c.act(fresh);
        // Taking the requests also empties the list, so the check below sees what came later. The
        // 10 s outlast the 3 s wait, which the action must have cancelled.
        EXPECT_EQ(fresh.requests().size(), c.requests);
        fresh.advance(10);
        EXPECT_TRUE(fresh.requests().empty()) << "nothing sent by itself";
    }
}

TEST_F(BusyLogin, AWaitThatIsNotAPositiveWholeNumberIsAnOrdinaryRefusal) {
    // Zero, a negative number, an empty value, a word and no `espera` at all.
    for (const char* body : {"onome=&espera=0", "onome=&espera=-4", "onome=&espera=", "onome=&espera=logo",
                             "onome=&aescola=Escola"}) {
        SCOPED_TRACE(body);
        platform::MemoryStore store;
        AccountApp fresh{store};
        fresh.toMenu();
        fresh.reply(fresh.submitLogin("ana.silva", "segredo1", false), body);
        EXPECT_EQ(fresh.text("autenticacao.txtError"), wrong);
        fresh.advance(10);
        EXPECT_TRUE(fresh.requests().empty());
    }
}
