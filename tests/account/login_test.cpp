// The login panel, the second prompt, the logout and the remembered login,
// as a pupil meets them, with what is sent and what the store keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "account_app.h"
#include "platform/services.h"

using accounttest::AccountApp;
using accounttest::loginReplyBody;
using platform::FormFields;
using platform::StoreValue;

namespace {

// The whole content of the store, so that comparing it with an expected map also catches a key
// left behind, such as an old token.
std::map<std::string, StoreValue> storeOf(AccountApp& app) { return app.store.values(); }

// The strings are spelled out as std::string so that the variant holds text. Two variants are
// equal when both kind and value match, so a `loggedin` of false or "0" would not pass for 0.0.
// There is no token here: a logged-out store must not keep one.
const std::map<std::string, StoreValue> loggedOutStore = {{"loggedin", 0.0}, {"user", std::string()}};
// A remembered login without the pupil's name. Tests use it to see what the badge falls back to
// and that a re-login does not add the name.
const std::map<std::string, StoreValue> rememberedStore = {
    {"loggedin", 1.0}, {"user", std::string("ana.silva")}, {"token", std::string(accounttest::token)}};
/// As a login remembers it now: with the pupil's full name.
const std::map<std::string, StoreValue> rememberedWithName = {{"loggedin", 1.0},
                                                               {"user", std::string("ana.silva")},
                                                               {"token", std::string(accounttest::token)},
                                                               {"name", std::string("Ana Maria Silva")}};

// Each test starts at the menu, logged out, on an empty store of its own. The store is declared
// before the app, which keeps a reference to it.
struct LoginPanel : ::testing::Test {
    platform::MemoryStore device;
    AccountApp app{device};
    void SetUp() override {
        ASSERT_TRUE(app.started);
        app.toMenu();
        // Drops the sounds of the start, so that a test that takes the sounds later finds those of
        // its own clicks.
        app.sound.takePlayed();
    }
};

}  // namespace

TEST_F(LoginPanel, OpensEmptyOverTheMenuWithItsErrorLineKept) {
    // All three fields are filled beforehand, so the checks below can tell a field that opening
    // clears from one it leaves alone: user and password come out empty, the error line keeps
    // "antes".
    app.at<stage::TextField>("autenticacao.txtError").setText("antes");
    app.at<stage::TextField>("autenticacao.userVelkar").setText("velho");
    app.click("subBT.loginButton");
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_FALSE(app.shown("login2"));
    // The activities give way at the click itself, before the clock moves; the panel's place and
    // opacity are read after a second, once its entrance is over.
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_FALSE(app.shown(b)) << b;
    app.advance(1);
    EXPECT_EQ(app.at("autenticacao").y(), 410);
    EXPECT_EQ(app.at("autenticacao").alpha(), 1);
    EXPECT_EQ(app.text("autenticacao.userVelkar"), "");
    EXPECT_EQ(app.text("autenticacao.passwordVelkar"), "");
    EXPECT_EQ(app.text("autenticacao.txtError"), "antes");
    EXPECT_TRUE(app.at<stage::TextField>("autenticacao.passwordVelkar").masked());
}

TEST_F(LoginPanel, SendsWhatWasTypedByButtonOrEnter) {
    // A space and an ampersand have a meaning of their own in a form body; the recorded field must
    // still hold the password as typed.
    auto byButton = app.submitLogin("ana.silva", "pa ss&1", false);
    EXPECT_EQ(byButton.fields, (FormFields{{"usern", "ana.silva"}, {"passw", "pa ss&1"}, {"action", "dpassword"}}));
    // rfind from position 0 tests for a prefix; what follows `noCache=` is left out of the
    // comparison.
    EXPECT_EQ(byButton.url.rfind("https://velkaria.test/newSamdVelkar.php?noCache=", 0), 0u) << byButton.url;

    // Enter in the password field submits as well; empty fields go as they are.
    app.at<stage::TextField>("autenticacao.userVelkar").setText("");
    // Enter acts on the field with the focus, hence the click. The login sent by the button is
    // still unanswered at this point and does not hold the second one back.
    app.click("autenticacao.passwordVelkar");
    app.at<stage::TextField>("autenticacao.passwordVelkar").setText("");
    app.stage().keyDown(stage::Key::Enter);
    EXPECT_EQ(app.request().fields, (FormFields{{"usern", ""}, {"passw", ""}, {"action", "dpassword"}}));
    // Enter elsewhere does not.
    app.click("autenticacao.userVelkar");
    app.stage().keyDown(stage::Key::Enter);
    EXPECT_TRUE(app.requests().empty());
}

TEST_F(LoginPanel, TabGoesFromTheUserFieldToThePasswordToTheSubmitButtonThenThePanelsOtherControlsAndRoundAgain) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.userVelkar");
    std::vector<std::string> order;
    // Goes on until the focus is back on the user field. The limit of 12 ends the loop if it never
    // comes back; the last entry is then another control and the "round again" check fails.
    for (int i = 0; i < 12 && (order.empty() || order.back() != "autenticacao.userVelkar"); ++i) {
        app.stage().keyDown(stage::Key::Tab);
        order.push_back(app.stage().input().focus()->path());
    }
    // Password, submit button, at least one more control and the user field again make four. It is
    // an ASSERT because the lines below index into the vector.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "autenticacao.passwordVelkar");
    EXPECT_EQ(order[1], "autenticacao.loginEntrar");
    EXPECT_EQ(order.back(), "autenticacao.userVelkar") << "round again";
    for (const char* control : {"autenticacao.btfechar", "autenticacao.jogarRegisto"})
        EXPECT_NE(std::find(order.begin(), order.end(), control), order.end()) << control;
    for (const auto& path : order) EXPECT_EQ(path.rfind("autenticacao.", 0), 0u) << path << " is outside the panel";
}

TEST_F(LoginPanel, EscapeClosesThePanelAsItsCloseButtonDoes) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    // Puts the focus in a text field first, so that Escape is shown to work while the pupil is
    // typing.
    app.click("autenticacao.userVelkar");
    EXPECT_TRUE(app.stage().keyDown(stage::Key::Escape));
    app.advance(1);
    EXPECT_FALSE(app.at("autenticacao").visible());
    EXPECT_TRUE(app.at("login2").visible()) << "the second prompt follows, as after the close button";
    // The prompt that followed takes Escape too, so two presses lead from the panel to neither
    // being visible.
    app.stage().keyDown(stage::Key::Escape);
    app.advance(1);
    EXPECT_FALSE(app.at("login2").visible());
}

TEST_F(LoginPanel, EnterOrSpaceOnTheFocusedSubmitButtonSends) {
    // Enter has a key value of its own, while Space arrives as a character key and is told from
    // other characters by its code.
    struct Key { stage::Key key; std::uint32_t charCode; };
    for (Key k : {Key{stage::Key::Enter, 0}, Key{stage::Key::Character, ' '}}) {
        app.click("subBT.loginButton");
        app.advance(1.5);
        app.type("autenticacao.userVelkar", "ana.silva");
        // Two steps from the user field: to the password, then to the submit button.
        app.stage().keyDown(stage::Key::Tab);
        app.stage().keyDown(stage::Key::Tab);
        ASSERT_EQ(app.stage().input().focus(), &app.at("autenticacao.loginEntrar"));
        app.stage().keyDown(k.key, k.charCode);
        EXPECT_EQ(app.request().fields.at("usern"), "ana.silva");
        // The button still has the focus here, and the request above has been taken from the list,
        // so anything found now was sent by this key.
        app.stage().keyDown(stage::Key::Character, 'x');
        EXPECT_TRUE(app.requests().empty()) << "another key sends nothing";
        // The login is left unanswered, so the panel is still open. Closing it and answering yes
        // to the second prompt brings the menu back for the next key of the loop.
        app.click("autenticacao.btfechar");
        app.advance(1);
        app.click("login2.loginSim");
    }
}

TEST_F(LoginPanel, ASuccessfulLoginShowsTheBadgeAndFetchesTheCounters) {
    auto login = app.submitLogin("ana.silva", "segredo1", false);
    app.reply(login, loginReplyBody());
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_FALSE(app.shown("subBT.loginButton"));
    EXPECT_TRUE(app.shown("subBT.logout"));
    EXPECT_TRUE(app.shown("subBT.nomeUserLG"));
    // The reply names "Ana Maria Silva"; the badge shows the first word, while the session below
    // keeps the full name.
    EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "Ana");
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_TRUE(app.shown(b)) << b;
    EXPECT_TRUE(app.shown("liveIndicator"));
    EXPECT_EQ(app.at("liveIndicator").x(), 860.95);
    EXPECT_EQ(app.at("liveIndicator").y(), 54);
    EXPECT_EQ(app.at("liveIndicator").scaleX(), 0.75);

    EXPECT_EQ(app.fields().globalCodUser, "ana.silva");
    // Each detail comes from one field of the reply (`onome`, `aescola`, `codEscola`, `cturma`,
    // `token`) with its plus signs decoded to spaces. The user code is not among them: it comes
    // from the login that was sent.
    const auto& details = app.login().session();
    EXPECT_EQ(details.globalName, "Ana Maria Silva");
    EXPECT_EQ(details.nomeDaEscola, "Escola do Velkaria");
    EXPECT_EQ(details.globalCodEscola, "VELKARIA");
    EXPECT_EQ(details.globalCodTurma, "5A-26");
    EXPECT_EQ(details.token, accounttest::token);

    // The login's reply sets off the fetch without a further action, and the fetch carries the
    // token that this reply brought. request() also checks that nothing else was sent.
    auto fetch = app.request();
    EXPECT_EQ(fetch.fields, (FormFields{{"user", "ana.silva"}, {"gr", "28"}, {"app", "28"}, {"action", "devolveD"},
                                        {"token", accounttest::token}}));
    EXPECT_EQ(fetch.url.rfind("https://velkaria.test/appsinfophp.php?noCache=", 0), 0u);
}

TEST_F(LoginPanel, TheUserCodeIsTheOneSentEvenIfTheFieldChangesMeanwhile) {
    auto login = app.submitLogin("ana.silva", "segredo1", false);
    // The change falls between the request and its reply, the moment at which a login that read
    // the field late would log in somebody else.
    app.at<stage::TextField>("autenticacao.userVelkar").setText("outro.nome");
    app.reply(login, loginReplyBody());
    EXPECT_EQ(app.fields().globalCodUser, "ana.silva");
}

TEST_F(LoginPanel, TheBadgeShowsTheNameUpToItsFirstSpace) {
    // The cut is made on the decoded name. "+Ana+Silva" decodes to a name with a leading space, so
    // nothing stands before its first space and the badge is empty; the percent codes become
    // accented letters before the cut at the plus sign.
    const std::pair<const char*, const char*> cases[] = {
        {"Ana+Maria+Silva", "Ana"}, {"Rui", "Rui"}, {"+Ana+Silva", ""}, {"Jos%C3%A9+Lu%C3%ADs", "José"}};
    for (auto [encoded, badge] : cases) {
        platform::MemoryStore store;
        AccountApp fresh(store);
        fresh.toMenu();
        // `onome` is the single field of this reply: a name is enough to log in, without school,
        // class or token.
        fresh.reply(fresh.submitLogin("ana.silva", "segredo1", false), std::string("onome=") + encoded);
        EXPECT_EQ(fresh.text("subBT.nomeUserLG.nomeUtilizador"), badge) << encoded;
    }
}

TEST_F(LoginPanel, AWrongPasswordKeepsThePanelOpenWithTheMessage) {
    auto login = app.submitLogin("ana.silva", "errada", true);
    // `onome` is there but empty, which is how the platform refuses a login. A reply with no
    // `onome` at all is treated differently and shows no message.
    app.reply(login, "onome=&aescola=Escola");
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_EQ(app.text("autenticacao.txtError"), "Utilizador ou palavra-chave incorreto(s).");
    // Both fields keep their text, so the pupil can correct the password and submit again.
    EXPECT_EQ(app.text("autenticacao.userVelkar"), "ana.silva");
    EXPECT_EQ(app.text("autenticacao.passwordVelkar"), "errada");
    EXPECT_EQ(app.fields().globalCodUser, "");
    EXPECT_TRUE(app.shown("subBT.loginButton"));
    EXPECT_FALSE(app.shown("subBT.nomeUserLG"));
    EXPECT_TRUE(app.requests().empty()) << "no fetch while logged out";
}

TEST_F(LoginPanel, TheErrorLineGoesAtTheNextSuccessfulLogin) {
    app.reply(app.submitLogin("ana.silva", "errada", false), "onome=&aescola=Escola");
    ASSERT_NE(app.text("autenticacao.txtError"), "");
    // Submits again without typing, which works because a refusal leaves the fields filled.
    app.click("autenticacao.loginEntrar");
    app.reply(app.request(), accounttest::loginReplyBody());
    app.requests();  // the fetch
    EXPECT_EQ(app.text("autenticacao.txtError"), "");
    // Opening the panel does not touch the error line, so an empty one here means that the login
    // itself cleared the text rather than that it was merely out of sight.
    app.click("subBT.logout");
    app.click("subBT.loginButton");
    EXPECT_EQ(app.text("autenticacao.txtError"), "") << "opened again after a logout";
}

TEST_F(LoginPanel, ThePanelNamesThePasswordAsItsErrorLineDoes) {
    bool found = false;
    // Finds the label by its text among the panel's direct children. The cast gives null for a
    // child that is not a text field, and the condition then skips it.
    for (auto& child : app.at<stage::Clip>("autenticacao").children())
        if (auto* t = dynamic_cast<stage::TextField*>(child.get()); t && t->text() == "Palavra-chave:") found = true;
    EXPECT_TRUE(found);
}

TEST_F(LoginPanel, ANameForAnEmptyUserCodeLogsNobodyIn) {
    // An empty user code means "logged out" everywhere else, so a login under it could not be told
    // from none. The reply is a full success and the tick is set, yet it must end as a refusal
    // with nothing remembered.
    auto login = app.submitLogin("", "segredo1", true);
    app.reply(login, loginReplyBody());
    EXPECT_EQ(app.fields().globalCodUser, "");
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_EQ(app.text("autenticacao.txtError"), "Utilizador ou palavra-chave incorreto(s).");
    EXPECT_TRUE(app.shown("subBT.loginButton"));
    EXPECT_FALSE(app.shown("subBT.logout"));
    EXPECT_EQ(storeOf(app), loggedOutStore);
    EXPECT_TRUE(app.requests().empty()) << "no fetch";
}

TEST_F(LoginPanel, AReplyWithoutANameOrNotAFormChangesNothing) {
    for (const char* body : {"aescola=Escola&codEscola=X", "<html>erro</html>"}) {
        // A marker: writing the logged-out state would replace it with an empty user, so finding
        // "antes" afterwards shows that the reply caused no such write.
        app.store.set("user", std::string("antes"));
        auto login = app.submitLogin("ana.silva", "segredo1", true);
        app.reply(login, body);
        // No message either: these replies are no verdict on the password, unlike an empty
        // `onome`.
        EXPECT_EQ(app.text("autenticacao.txtError"), "") << body;
        EXPECT_TRUE(app.shown("autenticacao")) << body;
        EXPECT_EQ(std::get<std::string>(app.store.get("user")), "antes") << "no store write: " << body;
        EXPECT_TRUE(app.requests().empty()) << "no fetch: " << body;
    }
}

TEST_F(LoginPanel, ATransportErrorLeavesThePanelAsItIs) {
    auto login = app.submitLogin("ana.silva", "segredo1", true);
    app.fail(login);
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_FALSE(app.shown("mensagens"));
    EXPECT_EQ(app.text("autenticacao.txtError"), "");
    // What the first start wrote is still there; the tick by itself stores nothing before a login
    // succeeds.
    EXPECT_EQ(storeOf(app), loggedOutStore);
}

TEST(LoginStore, HoldsTheLoginOnlyWhenItSucceededWithTheTick) {
    struct Case {
        const char* what;
        bool tick;
        std::string reply;
        std::map<std::string, StoreValue> store;
    };
    // Every pairing of tick and outcome. One of the four leaves a user, token and name behind; the
    // other three end like a first run.
    const Case cases[] = {
        {"success with the tick", true, loginReplyBody(), rememberedWithName},
        {"success without the tick", false, loginReplyBody(), loggedOutStore},
        {"failure with the tick", true, "onome=", loggedOutStore},
        {"failure without the tick", false, "onome=", loggedOutStore},
    };
    for (const auto& c : cases) {
        platform::MemoryStore device;
        AccountApp app(device);
        app.toMenu();
        app.reply(app.submitLogin("ana.silva", "segredo1", c.tick), c.reply);
        EXPECT_EQ(storeOf(app), c.store) << c.what;
        EXPECT_FALSE(std::holds_alternative<std::monostate>(app.store.get("loggedin")));
    }
}

TEST(LoginStore, TheTickTogglesOnEveryPressAndIsNotRestored) {
    platform::MemoryStore device;
    // Fills and flushes the store before the app starts on it, as an earlier run would have left
    // it.
    device.open("fatorlab0001");
    device.set("loggedin", 1.0);
    device.set("user", std::string("ana.silva"));
    device.flush();
    AccountApp app(device);
    // The store says that a login is remembered, but the tick belongs to the panel and starts off
    // in each run.
    EXPECT_FALSE(app.at("autenticacao.keepmelogX").visible());
    app.toMenu();
    app.click("subBT.loginButton");
    app.advance(1.5);
    for (bool expected : {true, false, true}) {
        app.press("autenticacao.assinalaLoginBT");
        EXPECT_EQ(app.at("autenticacao.keepmelogX").visible(), expected);
    }
}

TEST_F(LoginPanel, LogoutClearsTheLoginTheCountersTheFlagsAndTheStore) {
    // Ticked, with a score of 3 and flags at questions 2 and 5, which are indexes 1 and 4, so that
    // the logout has something to clear in the session, the counters, the flags and the store.
    app.logIn(true, "erro=0&dbc=3&dbt=4&dbp=" + accounttest::flagsWith({2, 5}));
    // Without this the zeros expected after the logout would prove nothing, as they are also the
    // values before a login.
    ASSERT_EQ(app.fields().globalScore, 3);
    app.sound.takePlayed();
    app.click("subBT.logout");
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_TRUE(app.shown("subBT.loginButton"));
    EXPECT_FALSE(app.shown("subBT.logout"));
    EXPECT_FALSE(app.shown("subBT.nomeUserLG"));
    EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "");
    // fields() returns a copy, so it has to be taken after the logout to show its effect.
    auto fields = app.fields();
    EXPECT_EQ(fields.globalCodUser, "");
    EXPECT_EQ(fields.globalScore, 0);
    EXPECT_EQ(fields.globalTotal, 0);
    EXPECT_EQ(fields.globalProblems, std::vector<int>(30, 0)) << "one pupil's flags never go out with another's";
    EXPECT_EQ(app.login().session().token, "");
    EXPECT_EQ(app.login().session().globalName, "");
    EXPECT_EQ(app.at("liveIndicator.barra").scaleX(), 0);
    EXPECT_FALSE(app.shown("liveIndicator"));
    EXPECT_EQ(storeOf(app), loggedOutStore);
    // Logged out, answers are counted but not sent.
    app.shell().reportAnswer(true);
    EXPECT_TRUE(app.requests().empty());
}

// ---- The panels around the login ------------------------------------------------

TEST_F(LoginPanel, ClosingThePanelAsksAgainAndYesPlaysWithoutLoggingIn) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.sound.takePlayed();
    app.click("autenticacao.btfechar");
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_TRUE(app.shown("login2"));
    // Half a second lets the prompt reach its resting place, y = 340.
    app.advance(0.5);
    EXPECT_EQ(app.at("login2").y(), 340);
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_FALSE(app.shown(b)) << b;
    for (const char* hidden : {"login2.ing", "login2.es", "login2.fr"}) EXPECT_FALSE(app.shown(hidden)) << hidden;
    EXPECT_TRUE(app.shown("login2.pt"));

    // Yes ends the questions: both panels go, the activities return and the user code stays empty.
    app.click("login2.loginSim");
    EXPECT_FALSE(app.shown("login2"));
    EXPECT_FALSE(app.shown("autenticacao"));
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_TRUE(app.shown(b)) << b;
    EXPECT_EQ(app.fields().globalCodUser, "");
}

TEST_F(LoginPanel, NoGoesBackToThePanelWhereItStands) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.btfechar");
    app.advance(0.5);
    app.sound.takePlayed();
    app.click("login2.loginNao");
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_FALSE(app.shown("login2"));
    EXPECT_TRUE(app.shown("autenticacao"));
    // Read without moving the clock: the panel is back at 410, where its first entrance ended. The
    // tween count is that of the whole stage, so zero also means that the prompt is not moving.
    EXPECT_EQ(app.at("autenticacao").y(), 410);
    EXPECT_EQ(app.stage().tweenCount(), 0u) << "no tween";
}

TEST_F(LoginPanel, PlayWithoutRegisteringShowsThePromptAndTheActivities) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.jogarSemRegisto");
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_TRUE(app.shown("login2"));
    // The close button keeps the activities hidden until the prompt is answered; this button shows
    // them together with the prompt.
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_TRUE(app.shown(b)) << b;
}

TEST_F(LoginPanel, RegisterOpensTheFormOverThePanel) {
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.sound.takePlayed();
    app.click("autenticacao.jogarRegisto");
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_TRUE(app.shown("registroVelkaria"));
    EXPECT_TRUE(app.shown("autenticacao"));
    // Gives a field of the form the focus, so that closing has one to drop; a field that is no
    // longer shown must not go on receiving keys.
    app.click("registroVelkaria.campo1");
    app.click("registroVelkaria.btfechar");
    EXPECT_FALSE(app.shown("registroVelkaria"));
    EXPECT_EQ(app.stage().focus(), nullptr);
    EXPECT_TRUE(app.sound.takePlayed().empty()) << "the form closes without a sound";
    EXPECT_TRUE(app.shown("autenticacao"));
}

TEST_F(LoginPanel, TheLabelsLetPressesThrough) {
    for (const char* label : {"autenticacao.queroJ", "autenticacao.queroJ0"})
        EXPECT_FALSE(app.at(label).mouseEnabled()) << label;
}

// ---- The remembered login at start-up ------------------------------------------

namespace {

// A device as an earlier run left it: opened, filled and flushed. It is returned by value and the
// app keeps a reference, so callers hold it in a local declared before the app.
platform::MemoryStore deviceWith(std::map<std::string, StoreValue> values) {
    platform::MemoryStore device;
    device.open("fatorlab0001");
    for (auto& [k, v] : values) device.set(k, v);
    device.flush();
    return device;
}

}  // namespace

// The app is started by its constructor, so the store's first write and any re-login have happened
// by the time the checks run; the clock need not move.
TEST(Relogin, TheFirstRunWritesLoggedOutAndSendsNothing) {
    platform::MemoryStore device;
    AccountApp app(device);
    EXPECT_EQ(storeOf(app), loggedOutStore);
    EXPECT_TRUE(app.requests().empty());
}

TEST(Relogin, ALoginThatIsNotRememberedSendsNothing) {
    // Being remembered takes the number 1: zero, a text and a boolean all count as not remembered,
    // even with a user in the store.
    for (StoreValue loggedin : {StoreValue(0.0), StoreValue(std::string("sim")), StoreValue(false)}) {
        auto device = deviceWith({{"loggedin", loggedin}, {"user", std::string("ana.silva")}});
        AccountApp app(device);
        EXPECT_TRUE(app.requests().empty());
        EXPECT_EQ(app.fields().globalCodUser, "");
    }
}

TEST(Relogin, ARememberedLoginWithoutAUserIsNotSent) {
    // The token alone is no login: without a user code there is nobody to log in again.
    auto device = deviceWith({{"loggedin", 1.0}, {"user", std::string()}, {"token", std::string(accounttest::token)}});
    AccountApp app(device);
    EXPECT_TRUE(app.requests().empty());
    EXPECT_EQ(app.fields().globalCodUser, "");
}

TEST(Relogin, AStoreWithValuesOfTheWrongKindReadsAsAFirstRun) {
    // One value of the wrong kind spoils the whole entry. The text "1" and the boolean true are
    // not the number 1, and a number is no user code; the sound values beside them are dropped
    // too, the token included.
    const std::map<std::string, StoreValue> stores[] = {
        {{"loggedin", std::string("1")}, {"user", std::string("ana.silva")}, {"token", std::string(accounttest::token)}},
        {{"loggedin", true}, {"user", std::string("ana.silva")}, {"token", std::string(accounttest::token)}},
        {{"loggedin", 1.0}, {"user", 7.0}, {"token", std::string(accounttest::token)}},
        {{"loggedin", 1.0}, {"token", std::string(accounttest::token)}},  // a list for user is not read at all
    };
    for (const auto& values : stores) {
        auto device = deviceWith(values);
        AccountApp app(device);
        EXPECT_TRUE(app.requests().empty());
        EXPECT_EQ(storeOf(app), loggedOutStore) << "written as on a first run";
    }
}

TEST(StoreFailure, ALoginThatCannotBeRememberedIsSaidOnThePanel) {
    platform::MemoryStore device;
    AccountApp app(device);
    app.toMenu();
    // Set before the login is submitted, so the write that follows its success is the one that
    // fails. The login itself does not depend on it.
    device.setFlushFails(true);
    auto login = app.submitLogin("ana.silva", "segredo1", true);
    app.reply(login, loginReplyBody());
    EXPECT_EQ(app.fields().globalCodUser, "ana.silva") << "logged in all the same";
    // A successful login normally closes the panel. Here it stays, because it is the place where
    // the message can be read.
    EXPECT_TRUE(app.shown("autenticacao"));
    EXPECT_EQ(app.text("autenticacao.txtError"), "Não foi possível guardar o início de sessão neste computador.");
    EXPECT_FALSE(app.shown("nivel1")) << "the panel stays over the menu";
    // Closing it now leads straight to the menu. The second prompt asks about playing without a
    // login, and this pupil has one.
    app.click("autenticacao.btfechar");
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_FALSE(app.shown("login2")) << "no question about playing without a login";
    EXPECT_TRUE(app.shown("nivel1"));
    EXPECT_TRUE(app.shown("subBT.logout"));
}

TEST(StoreFailure, ARefusedWriteOfTheLoginIsTriedAgainUntilItIsKept) {
    platform::MemoryStore device;
    {
        AccountApp app(device);
        app.toMenu();
        // Three refusals cover the write at the login and the retries in the first two steps of
        // 3.1 s, so the message is still there after 6.2 s. The retry in the third step succeeds
        // and clears it.
        device.refuseNextFlushes(3);
        app.reply(app.submitLogin("ana.silva", "segredo1", true), loginReplyBody());
        ASSERT_EQ(app.text("autenticacao.txtError"), "Não foi possível guardar o início de sessão neste computador.");
        app.advance(3.1);
        app.advance(3.1);
        EXPECT_EQ(app.text("autenticacao.txtError"), "Não foi possível guardar o início de sessão neste computador.");
        app.advance(3.1);
        EXPECT_EQ(app.text("autenticacao.txtError"), "") << "kept at last";
        // Once the write is kept the retries must stop: another 30 s add no flush.
        int flushes = device.flushCount();
        app.advance(30);
        EXPECT_EQ(device.flushCount(), flushes);
    }
    // The first app is gone with its block, so what this one knows of the login can only come from
    // the device.
    AccountApp next(device);
    auto relogin = next.request();
    EXPECT_EQ(relogin.fields.at("usern"), "ana.silva") << "the next start logs in again";

    // A logout the device refuses at first is not undone by the login's
    // retry: the last write asked for is the one that is tried again.
    next.reply(relogin, loginReplyBody());
    next.toMenu();
    // One refusal hits the logout's own write; the 3.1 s give its retry time to succeed before a
    // third app reads the device.
    device.refuseNextFlushes(1);
    next.click("subBT.logout");
    next.advance(3.1);
    AccountApp third(device);
    EXPECT_TRUE(third.requests().empty()) << "forgotten: no re-login";
}

TEST(Relogin, ARememberedLoginComesBackWithItsToken) {
    auto device = deviceWith(rememberedStore);
    AccountApp app(device);
    auto relogin = app.request();
    // A re-login goes to another address than a typed login and sends the stored token in place of
    // a password.
    EXPECT_EQ(relogin.url.rfind("https://velkaria.test/gera_exames.php?noCache=", 0), 0u);
    EXPECT_EQ(relogin.fields,
              (FormFields{{"usern", "ana.silva"}, {"action", "devolvePass"}, {"token", accounttest::token}}));
    // A reply carrying another token does not replace the stored one.
    app.reply(relogin, loginReplyBody("ffffffffffffffffffffffffffffffff"));
    EXPECT_EQ(app.fields().globalCodUser, "ana.silva");
    EXPECT_EQ(app.login().session().token, accounttest::token);
    // The expected store has no name although the reply brought one: a re-login leaves even a
    // missing entry as it was.
    EXPECT_EQ(storeOf(app), rememberedStore) << "a re-login does not change the store";
    // The fetch must carry the stored token, not the one in the reply just given.
    auto fetch = app.request();
    EXPECT_EQ(fetch.fields.at("action"), "devolveD");
    EXPECT_EQ(fetch.fields.at("token"), accounttest::token);

    app.toMenu();
    EXPECT_FALSE(app.shown("autenticacao"));
    EXPECT_FALSE(app.shown("subBT.loginButton"));
    EXPECT_TRUE(app.shown("subBT.logout"));
    EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "Ana");
    EXPECT_TRUE(app.shown("liveIndicator"));
    EXPECT_EQ(app.at("liveIndicator").alpha(), 1);
}

/// Lets the stage's clock run until the re-login is tried again (the
/// platform still out of reach for every other request); nullopt when it
/// is not within 20 s.
static std::optional<platform::RecordedRequest> nextRelogin(AccountApp& app) {
    // 40 steps of half a second make the 20 s. Each step empties the list of requests, and
    // whatever is no re-login is failed at once, so that reports and fetches do not succeed while
    // the platform is meant to be away.
    for (int i = 0; i < 40; ++i) {
        app.advance(0.5);
        std::optional<platform::RecordedRequest> relogin;
        for (const auto& r : app.requests()) {
            if (r.fields.at("action") == "devolvePass") relogin = r;
            else app.fail(r);
        }
        if (relogin) return relogin;
    }
    return std::nullopt;
}

TEST(Relogin, APlatformThatKnowsNoSuchLoginForgetsItAndSaysSo) {
    auto device = deviceWith(rememberedStore);
    AccountApp app(device);
    // The platform did answer, and an empty name is its refusal; that is what separates this from
    // the unreachable cases, which keep the login and try again.
    app.reply(app.request(), "onome=");
    app.toMenu();
    EXPECT_EQ(app.fields().globalCodUser, "");
    EXPECT_TRUE(app.shown("subBT.loginButton"));
    EXPECT_FALSE(app.shown("liveIndicator"));
    EXPECT_EQ(storeOf(app), loggedOutStore) << "not tried again at the next start";
    app.click("subBT.loginButton");
    // Opening leaves the error line alone, so the text set by the refusal at the start is still
    // there when the pupil first sees the panel.
    EXPECT_EQ(app.text("autenticacao.txtError"), "Este início de sessão já não é válido. Entra outra vez.");
    // Ten minutes, far longer than the retries after a failed connection take to show.
    app.advance(600);
    EXPECT_TRUE(app.requests().empty());
}

TEST(Relogin, APlatformOutOfReachAtStartLeavesThePupilLoggedInAndIsTriedAgain) {
    // No connection, a time-out, a captive portal's page, a form that is no
    // answer to a re-login, an empty body: the platform was not reached.
    struct Case {
        const char* what;
        std::optional<std::string> body;  ///< nullopt: a transport error
        std::map<std::string, StoreValue> store;
        const char* badge;
    };
    // The first three stores hold the name, so the badge can say "Ana" without the platform. The
    // last has none and falls back to the whole user code.
    const Case cases[] = {
        {"transport error", std::nullopt, rememberedWithName, "Ana"},
        {"a page", "<html><body>Wi-Fi</body></html>", rememberedWithName, "Ana"},
        {"a form without a name", "aescola=X", rememberedWithName, "Ana"},
        {"an empty body, an older store", "", rememberedStore, "ana.silva"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = deviceWith(c.store);
        platform::MemoryDocuments documents;
        AccountApp app(device, documents);
        auto first = app.request();
        if (c.body) app.reply(first, *c.body);
        else app.fail(first);
        app.toMenu();
        EXPECT_FALSE(app.shown("mensagens"));
        EXPECT_EQ(app.fields().globalCodUser, "ana.silva");
        EXPECT_TRUE(app.shown("subBT.logout"));
        EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), c.badge);
        EXPECT_TRUE(app.shown("liveIndicator.semLigacao")) << "the platform is not reached";
        EXPECT_EQ(storeOf(app), c.store) << "still remembered";

        // An answer meanwhile is kept under the remembered login.
        app.shell().reportAnswer(true);
        // The report is filed under the user code and takes the token from the store, since no
        // reply has brought one in this run.
        auto kept = app.login().outbox().outbox().reportsOf("ana.silva");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].fields.at("token"), accounttest::token);
        // Fails what went out, so that the answer is still waiting when the re-login succeeds.
        for (const auto& r : app.requests()) app.fail(r);

        // Tried again after the backoff, until the platform answers; then
        // the fetch, and the kept answer goes out.
        auto retried = nextRelogin(app);
        ASSERT_TRUE(retried);
        EXPECT_EQ(retried->fields.at("token"), accounttest::token);
        app.reply(*retried, loginReplyBody());
        // In the older-store case this is a change: the badge goes from "ana.silva" to the name
        // that the reply brought.
        EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "Ana");
        bool fetched = false, reported = false;
        // The fetch and the report may come in either order and in different steps, and each look
        // empties the list, so both are noted across up to ten steps, 5 s in all. The report is
        // answered as accepted.
        for (int i = 0; i < 10 && !(fetched && reported); ++i) {
            app.advance(0.5);
            for (const auto& r : app.requests()) {
                fetched = fetched || r.fields.at("action") == "devolveD";
                if (r.fields.at("action") == "insere") {
                    reported = true;
                    app.reply(r, "erro=0");
                }
            }
        }
        EXPECT_TRUE(fetched);
        EXPECT_TRUE(reported);
        EXPECT_FALSE(app.shown("liveIndicator.semLigacao")) << "the platform is reached";
    }
}

TEST(Relogin, ALoginRefusedAfterPlayingOfflineLogsOutAndKeepsTheAnswersForTheNextLogin) {
    auto device = deviceWith(rememberedWithName);
    platform::MemoryDocuments documents;
    AccountApp app(device, documents);
    // The failed start leaves the remembered pupil logged in, which lets the answer below be
    // counted and kept under that login.
    app.fail(app.request());
    app.toMenu();
    app.shell().reportAnswer(true);
    for (const auto& r : app.requests()) app.fail(r);
    auto retried = nextRelogin(app);
    ASSERT_TRUE(retried);
    app.reply(*retried, "onome=");
    EXPECT_EQ(app.fields().globalCodUser, "");
    EXPECT_TRUE(app.shown("subBT.loginButton"));
    EXPECT_EQ(storeOf(app), loggedOutStore);
    // The counter is cleared with the login, but the outbox is not: the answer given offline is
    // still pending.
    EXPECT_EQ(app.fields().globalTotal, 0);
    EXPECT_EQ(app.login().outbox().outbox().pending(), 1u) << "kept, not sent with a login the platform refuses";
    app.advance(600);
    // Other requests may go out in these ten minutes, but no report among them.
    for (const auto& r : app.requests()) EXPECT_NE(r.fields.at("action"), "insere");

    // The pupil logs in again: the kept answer goes with the new token.
    app.reply(app.submitLogin("ana.silva", "segredo1", false), loginReplyBody(std::string(32, 'f')));
    bool sent = false;
    for (const auto& r : app.requests())
        if (r.fields.at("action") == "insere") {
            sent = true;
            EXPECT_EQ(r.fields.at("token"), std::string(32, 'f'));
        }
    EXPECT_TRUE(sent);
}

TEST(Relogin, TheBarIsHiddenWhileTheSpinnerTurnsAndOpaqueAfter) {
    // A reply during the spinner: transparent until the spinner's end.
    {
        auto device = deviceWith(rememberedStore);
        AccountApp app(device);
        app.reply(app.request(), loginReplyBody());
        // The reply came before the clock moved, so the spinner is still turning; toMenu() then
        // runs past its end.
        EXPECT_EQ(app.at("liveIndicator").alpha(), 0);
        app.toMenu();
        EXPECT_EQ(app.at("liveIndicator").alpha(), 1);
    }
    // A reply after the spinner has ended: opaque at once, not invisible for the run.
    {
        auto device = deviceWith(rememberedStore);
        AccountApp app(device);
        auto relogin = app.request();
        // The same two steps the other way round: by the time the reply comes, the spinner's end
        // has passed and cannot make the bar opaque any more, so the reply has to.
        app.toMenu();
        app.reply(relogin, loginReplyBody());
        EXPECT_TRUE(app.shown("liveIndicator"));
        EXPECT_EQ(app.at("liveIndicator").alpha(), 1);
    }
}

TEST(Relogin, AReplyWhileTheLoginPanelIsOpenBringsTheActivitiesBack) {
    auto device = deviceWith(rememberedStore);
    AccountApp app(device);
    auto relogin = app.request();
    app.toMenu();
    // The login button is still there because the re-login has no answer yet. Opening the panel
    // hides the activities, so a reply that logs the pupil in must both close the panel and show
    // them again.
    app.click("subBT.loginButton");
    app.reply(relogin, loginReplyBody());
    EXPECT_FALSE(app.shown("autenticacao"));
    for (const char* b : {"nivel0", "nivel1", "nivel3"}) EXPECT_TRUE(app.shown(b)) << b;
}

TEST(Relogin, ALoginRememberedInOneRunComesBackInTheNext) {
    // The store outlives the first app, whose block ends before the second starts: all that passes
    // between the runs is what the ticked login wrote.
    platform::MemoryStore device;
    {
        AccountApp first(device);
        first.toMenu();
        first.logIn(true);
    }
    AccountApp second(device);
    EXPECT_EQ(second.request().fields.at("usern"), "ana.silva");
}
