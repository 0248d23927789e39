// The app in automation mode against the real platform service on
// loopback: a pupil registers, logs in and is remembered, answers, comes
// back in a second run with the counters and flags; a wrong password; and
// reports that carry no valid token are refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "e2e/e2e_support.h"
#include "e2e/scripted_platform.h"
#include "level1/exercise01.h"
#include "platform/curl_http.h"

using e2e::json;

namespace {

namespace fs = std::filesystem;
using e2e::App;
using e2e::appProgram;
using e2e::TempFolder;

class EndToEnd : public e2e::ServiceTest {
protected:
    // Outlives the App objects of a test, so a second run started on it finds the store the first
    // one left. Each test gets a new folder.
    TempFolder device_;
};

constexpr const char* user = "rita.sousa";
constexpr const char* password = "Gato#azul 7";

}  // namespace

TEST_F(EndToEnd, RegisterLogInAnswerAndComeBackInTheNextRun) {
    {
        // The braces end this run before the store file is read below: the destructor of App
        // closes the program's input and waits for it to finish.
        App app(*platform_, device_.path);
        app.advance(10);
        app.click("subBT.loginButton");
        app.advance(1.5);
        app.click("autenticacao.jogarRegisto");
        const std::pair<const char*, std::string> entries[] = {
            {"campo1", user},       {"campo2", "Rita Sousa"},         {"campo3", password},
            {"campo4", password},   {"campo5", "07/03/2014"},         {"campo6", "rita.sousa@escola.pt"},
        };
        for (const auto& [field, value] : entries) app.type(std::string("registroVelkaria.") + field, value);
        EXPECT_EQ(app.text("registroVelkaria.campo7"), "velkri");

        // The first send opens the class part with the demo school's classes.
        app.click("registroVelkaria.sendINFO");
        // Advancing by 0 moves no virtual time but lets the reply to the request just sent come
        // in, so the checks that follow see its effect.
        app.advance(0);
        EXPECT_FALSE(app.visible("registroVelkaria.tapaFundoB"));
        EXPECT_EQ(app.text("registroVelkaria.cLang12"), "Escola do Velkaria");
        auto classes = app.get("registroVelkaria.anoturmasCB")["items"];
        // An assertion, not an expectation, because the first class is chosen and its label read
        // further down.
        ASSERT_GE(classes.size(), 1u) << "no classes of this school year";
        EXPECT_FALSE(app.visible("registroVelkaria.sucessoReg"));

        // The second registers.
        app.send({{"cmd", "choose"}, {"path", "registroVelkaria.anoturmasCB"}, {"index", 0}});
        app.click("registroVelkaria.registerD");
        app.advance(0);
        ASSERT_TRUE(app.visible("registroVelkaria.sucessoReg"));
        // Read from the service and compared with the label the form offered: the class chosen on
        // screen has to be the one stored.
        EXPECT_EQ(platform_->pupil(user)["CLASS"], classes[0]["label"].get<std::string>());
        app.click("registroVelkaria.sucessoReg.btfechar");
        app.click("registroVelkaria.btfechar");

        // The login beneath the form, remembered.
        app.type("autenticacao.userVelkar", user);
        app.type("autenticacao.passwordVelkar", password);
        app.send({{"cmd", "press"}, {"path", "autenticacao.assinalaLoginBT"}});
        app.click("autenticacao.loginEntrar");
        // The first step takes in the login's reply, the second the fetch that follows it.
        app.advance(0);
        app.advance(1);
        EXPECT_EQ(app.shell()["globalCodUser"], user);
        EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "Rita");
        auto store = app.store();
        EXPECT_EQ(store["loggedin"], 1);
        EXPECT_EQ(store["user"], user);
        ASSERT_TRUE(store["token"].is_string());
        // What the device keeps is the token the service gave, 32 characters long, and not the
        // password.
        EXPECT_EQ(store["token"].get<std::string>().size(), 32u);
        EXPECT_FALSE(store.contains("password"));

        // Level 1: a check with nothing chosen, then every row right.
        app.click("nivel1");
        app.advance(3);
        // With nothing chosen this check counts as an answer that is not right: the total goes to
        // 1 and the score stays at 0.
        app.click("qN1.btver");
        for (int row = 1; row <= 6; ++row) {
            // Row 1 reads n1 and n2, row 6 reads n11 and n12. The numbers differ from run to run
            // with the seed, so the right choice is worked out from those on screen.
            int left = std::stoi(app.text("qN1.n" + std::to_string(2 * row - 1)));
            int right = std::stoi(app.text("qN1.n" + std::to_string(2 * row)));
            app.send({{"cmd", "choose"},
                      {"path", "qN1.cmb" + std::to_string(row)},
                      {"index", level1::rightPosition(left, right)}});
        }
        app.click("qN1.btver");
        app.advance(0);
        auto shell = app.shell();
        // Two checks, of which only the second was right.
        EXPECT_EQ(shell["globalScore"], 1);
        EXPECT_EQ(shell["globalTotal"], 2);
        EXPECT_FALSE(app.visible("mensagens")) << "every report went through";
    }
    auto row = platform_->pupil(user);
    EXPECT_EQ(row["RIGHT"], "1");
    EXPECT_EQ(row["ANSWERS"], "2");
    // Two answers in the same run still count as one run.
    EXPECT_EQ(row["RUNS"], "1");

    // A level-3 answer of the same pupil from elsewhere, with the token of this device.
    std::ifstream storeFile(device_.path / "fatorlab0001.json");
    json stored = json::parse(storeFile, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    // Seven flags here and 23 zeros from the loop make the 30 of the full list; the ones stand at
    // indices 2 and 6, the same places set in the expected vector below.
    std::string flags = "0,0,1,0,0,0,1";
    for (int i = 7; i < 30; ++i) flags += ",0";
    // Sent past the app, so the device's own counters know nothing of it. With "freq" at 0 it adds
    // an answer but no run, which is why RUNS is 2, not 3, at the end.
    auto accepted = platform_->post("appsinfophp.php", {{"user", user}, {"gr", "28"}, {"app", "28"}, {"freq", "0"},
                                                         {"nc", "1"}, {"nt", "1"}, {"probl", flags},
                                                         {"action", "insere"}, {"token", stored["token"]}});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->at("erro"), "0");

    // The next run logs in again by itself and gets the counters and flags back.
    App again(*platform_, device_.path, 4);
    again.advance(0);
    again.advance(10);
    auto shell = again.shell();
    EXPECT_EQ(shell["globalCodUser"], user);
    // One right from the first run and one from the post above make 2; the total is 2 + 1 = 3.
    // Only the service holds both parts, so these values show that the fetch worked.
    EXPECT_EQ(shell["globalScore"], 2);
    EXPECT_EQ(shell["globalTotal"], 3);
    std::vector<int> expected(30, 0);
    expected[2] = expected[6] = 1;
    EXPECT_EQ(shell["globalProblems"].get<std::vector<int>>(), expected);
    EXPECT_TRUE(again.visible("subBT.logout"));
    EXPECT_FALSE(again.visible("subBT.loginButton"));
    EXPECT_EQ(again.text("subBT.nomeUserLG.nomeUtilizador"), "Rita");
    auto bar = again.get("liveIndicator");
    EXPECT_TRUE(bar["onStage"].get<bool>());
    EXPECT_EQ(bar["alpha"], 1);

    // An answer of this run keeps the flags the service gave back.
    again.click("nivel1");
    again.advance(3);
    // Again a check with nothing chosen, so ANSWERS goes from 3 to 4. The report carries the flags
    // too: had the app not taken over the fetched ones, its own would have replaced them and FLAGS
    // would differ.
    again.click("qN1.btver");
    again.advance(0);
    row = platform_->pupil(user);
    EXPECT_EQ(row["ANSWERS"], "4");
    EXPECT_EQ(row["RUNS"], "2") << "the first answer of the second run";
    EXPECT_EQ(row["FLAGS"], flags);

    // Logging out forgets the device's login.
    again.click("retmenu");
    again.advance(3);
    again.click("subBT.logout");
    EXPECT_EQ(again.store()["loggedin"], 0);
    EXPECT_FALSE(again.store().contains("token"));
}

TEST_F(EndToEnd, AWrongPasswordShowsTheMessageAndRemembersNothing) {
    App app(*platform_, device_.path);
    app.advance(10);
    // The tick is set, so the 0 in the store below comes from the refused login and not from a
    // login nobody asked to remember.
    app.logIn("ninguem.aqui", "nao-sei-nao", true);
    EXPECT_EQ(app.text("autenticacao.txtError"), "Utilizador ou palavra-chave incorreto(s).");
    EXPECT_TRUE(app.visible("autenticacao"));
    EXPECT_EQ(app.shell()["globalCodUser"], "");
    EXPECT_EQ(app.store()["loggedin"], 0);
    EXPECT_FALSE(app.visible("mensagens"));
}

TEST_F(EndToEnd, ReportsAndFetchesWithoutAValidTokenAreRefused) {
    // A pupil registered through the service, with one report of their own.
    ASSERT_TRUE(platform_->registerPupil(user, password, "rita@escola.pt"));
    {
        App app(*platform_, device_.path);
        app.advance(10);
        app.logIn(user, password, false);
        app.click("nivel1");
        app.advance(3);
        app.click("qN1.btver");
        app.advance(0);
    }
    auto before = platform_->pupil(user);
    // Shows that a report sent with the app's own token is counted, so the refusals below cannot
    // come from a pupil or service that takes no reports at all.
    ASSERT_EQ(before["ANSWERS"], "1");

    std::string flags = "1";
    for (int i = 1; i < 30; ++i) flags += ",1";
    // These values differ from the stored row in the answers, the right ones and the flags, so a
    // report that got in would show in the comparison of rows at the end.
    platform::FormFields forged = {{"user", user}, {"gr", "28"},       {"app", "28"},        {"freq", "1"},
                                   {"nc", "1"},    {"nt", "1"},        {"probl", flags},     {"action", "insere"}};
    for (const char* token : {"", "00000000000000000000000000000000", "not-a-token"}) {
        auto fields = forged;
        // An empty entry leaves the field out altogether, which covers a request with no token as
        // well as those with a wrong one.
        if (*token) fields["token"] = token;
        auto reply = platform_->post("appsinfophp.php", fields);
        ASSERT_TRUE(reply) << token;
        // A reply without "erro" counts as refused here; for the fetch, the check that no "dbc"
        // came back makes sure that no counters were given out.
        EXPECT_NE(reply->count("erro") ? reply->at("erro") : "", "0") << "a report with token '" << token << "'";
        fields["action"] = "devolveD";
        reply = platform_->post("appsinfophp.php", fields);
        ASSERT_TRUE(reply) << token;
        EXPECT_NE(reply->count("erro") ? reply->at("erro") : "", "0") << "a fetch with token '" << token << "'";
        EXPECT_EQ(reply->count("dbc"), 0u);
    }
    EXPECT_EQ(platform_->pupil(user), before) << "nothing stored";

    // A remembered login resting on a forged store gets nowhere either.
    std::ofstream(device_.path / "fatorlab0001.json")
        << json{{"loggedin", 1}, {"user", user}, {"token", "00000000000000000000000000000000"}}.dump();
    // The first run has ended and the stream above closed with its statement, so this one starts
    // from the forged store. It tries the login by itself and has to end up at the login button.
    App app(*platform_, device_.path);
    app.advance(0);
    app.advance(10);
    EXPECT_EQ(app.shell()["globalCodUser"], "");
    EXPECT_TRUE(app.visible("subBT.loginButton"));
}

// Needs no platform service, so it is a plain test that runs even where the service is not built;
// that is why it checks the app and ignores SIGPIPE itself.
TEST(TimeOut, AReportWithoutAnAnswerIsKeptAndTheQuietSignShows) {
    ASSERT_TRUE(fs::exists(appProgram)) << appProgram;
    ::signal(SIGPIPE, SIG_IGN);
    // A platform that lets the pupil back in but never answers a report.
    e2e::ScriptedPlatform platform([](const std::string& path, const std::string& form) -> std::optional<std::string> {
        // Lets the remembered login in with the same token the store below holds. The fetch is
        // refused, so the counters start from 0 and the total of 1 further down is the one local
        // answer.
        if (path == "/gera_exames.php") return "onome=Rita+Sousa&token=" + std::string(32, 'a');
        if (form.find("action=devolveD") != std::string::npos) return "erro=1";
        return std::nullopt;
    });
    ASSERT_FALSE(platform.url().empty());
    TempFolder device;
    std::ofstream(device.path / "fatorlab0001.json")
        << json{{"loggedin", 1}, {"user", user}, {"token", std::string(32, 'a')}}.dump();

    // A timeout of 1 instead of the default 10 keeps the wait for the unanswered report short.
    App app(platform.url(), device.path, 3, 1);
    app.advance(0);
    app.advance(10);
    ASSERT_EQ(app.shell()["globalCodUser"], user);
    app.click("nivel1");
    app.advance(3);
    app.click("qN1.btver");
    // The request has only just gone out, so no sign is due yet; it appears once the next step has
    // waited for the time-out.
    EXPECT_FALSE(app.visible("liveIndicator.semLigacao"));
    app.advance(0);  // waits for the request to end, at most a few seconds
    EXPECT_TRUE(app.visible("liveIndicator.semLigacao"));
    EXPECT_EQ(app.text("liveIndicator.semLigacao.msg"), "Sem ligação — as respostas ficam guardadas");
    EXPECT_FALSE(app.visible("mensagens")) << "no panel to close";
    EXPECT_EQ(app.shell()["globalTotal"], 1) << "the local counters stay";
    auto outbox = app.send({{"cmd", "outbox"}});
    EXPECT_EQ(outbox["pending"], 1);
    // A time-out leaves the report waiting to be sent again; it is not given up.
    EXPECT_EQ(outbox["dead"], 0);
}
