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

#include "e2e/child_process.h"
#include "e2e/scripted_platform.h"
#include "level1/exercise01.h"
#include "platform/curl_http.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const std::string serverProgram = VELKARIA_SERVER;
const std::string appProgram = MULTIPLOS_APP;

/// A folder of its own under the temporary folder, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::random_device seed;
        path = fs::temp_directory_path() / ("multiplos-e2e-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

/// The platform service on an ephemeral loopback port, on fresh data with
/// the demo school seeded by its admin command.
class Platform {
public:
    Platform() {
        auto seeded = e2e::run(serverProgram, {"admin", "--data", data_.path.string(), "seed-demo"});
        EXPECT_EQ(seeded.code, 0) << seeded.output;
        server_ = std::make_unique<e2e::ChildProcess>(
            serverProgram, std::vector<std::string>{"--listen", "127.0.0.1:0", "--data", data_.path.string()});
        auto line = server_->readLine(20);
        const std::string marker = "listening on ";
        if (!line || line->find(marker) == std::string::npos) return;
        std::string rest = line->substr(line->find(marker) + marker.size());
        url_ = rest.substr(0, rest.find(' '));
        if (!url_.empty() && url_.back() != '/') url_ += '/';
    }
    ~Platform() {
        if (server_) server_->stop(10);
    }
    const std::string& url() const { return url_; }

    /// The pupil's row of `admin list-pupils`: the columns by their header.
    std::map<std::string, std::string> pupil(const std::string& user) {
        auto listed = e2e::run(serverProgram, {"admin", "--data", data_.path.string(), "list-pupils"});
        std::istringstream lines(listed.output);
        std::string header, line;
        std::getline(lines, header);
        auto split = [](const std::string& text) {
            std::vector<std::string> cells;
            std::stringstream cellStream(text);
            for (std::string cell; std::getline(cellStream, cell, '\t');) cells.push_back(cell);
            return cells;
        };
        auto names = split(header);
        while (std::getline(lines, line)) {
            auto cells = split(line);
            if (cells.empty() || cells[0] != user) continue;
            std::map<std::string, std::string> row;
            for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) row[names[i]] = cells[i];
            return row;
        }
        return {};
    }

    /// One form POST, waited for; the reply's variables, or nullopt on a transport error.
    std::optional<platform::FormFields> post(const std::string& script, const platform::FormFields& fields) {
        platform::CurlHttp http(10);
        std::optional<platform::FormFields> reply;
        http.post(url_ + script, fields, [&](const platform::FormFields& r) { reply = r; }, [] {});
        for (int i = 0; i < 400 && http.inFlight(); ++i) {
            http.waitForActivity(50);
            http.poll();
        }
        http.poll();
        return reply;
    }

private:
    TempFolder data_;
    std::unique_ptr<e2e::ChildProcess> server_;
    std::string url_;
};

/// One run of the app in automation mode, pointed at the platform.
class App {
public:
    App(const Platform& platform, const fs::path& storeDir, int seed = 3) : App(platform.url(), storeDir, seed) {}
    App(const std::string& url, const fs::path& storeDir, int seed = 3, int timeout = 10)
        : process_(appProgram, {"--automation", "--seed", std::to_string(seed), "--platform-url", url,
                                "--store-dir", storeDir.string(), "--http-timeout", std::to_string(timeout)}) {}
    ~App() { process_.finish(10); }

    /// Sends one request and returns its answer; fails the test when the
    /// answer is not ok.
    json send(json request) {
        std::string line = request.dump();
        if (!process_.writeLine(line)) {
            ADD_FAILURE() << "the app has gone: " << line;
            return json::object();
        }
        auto answer = process_.readLine(30);
        if (!answer) {
            ADD_FAILURE() << "no answer to " << line;
            return json::object();
        }
        json parsed = json::parse(*answer, nullptr, false);
        EXPECT_TRUE(parsed.is_object() && parsed.value("ok", false)) << line << " -> " << *answer;
        return parsed;
    }
    json advance(double seconds) { return send({{"cmd", "advance"}, {"seconds", seconds}}); }
    json click(const std::string& path) { return send({{"cmd", "click"}, {"path", path}}); }
    json get(const std::string& path) { return send({{"cmd", "get"}, {"path", path}}); }
    json shell() { return send({{"cmd", "shell"}}); }
    json store() { return send({{"cmd", "store"}})["store"]; }
    void type(const std::string& path, const std::string& text) {
        click(path);
        send({{"cmd", "type"}, {"text", text}});
    }
    std::string text(const std::string& path) { return get(path).value("text", ""); }
    bool visible(const std::string& path) { return get(path).value("onStage", false); }

    /// From the menu: the login panel, the two fields, the tick if asked, submit.
    void logIn(const std::string& user, const std::string& password, bool tick) {
        click("subBT.loginButton");
        advance(1.5);
        type("autenticacao.userVelkar", user);
        type("autenticacao.passwordVelkar", password);
        if (tick) send({{"cmd", "press"}, {"path", "autenticacao.assinalaLoginBT"}});
        click("autenticacao.loginEntrar");
        advance(0);  // the login's reply, and the fetch it sends
        advance(0);
    }

private:
    e2e::ChildProcess process_;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (serverProgram.empty() || !fs::exists(serverProgram))
            GTEST_SKIP() << "the platform service is not built (velkaria-server)";
        ASSERT_TRUE(fs::exists(appProgram)) << appProgram;
        ::signal(SIGPIPE, SIG_IGN);
        platform_ = std::make_unique<Platform>();
        ASSERT_FALSE(platform_->url().empty()) << "the service did not start";
    }

    std::unique_ptr<Platform> platform_;
    TempFolder device_;
};

constexpr const char* user = "rita.sousa";
constexpr const char* password = "Gato#azul 7";

}  // namespace

TEST_F(EndToEnd, RegisterLogInAnswerAndComeBackInTheNextRun) {
    {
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
        app.advance(0);
        EXPECT_FALSE(app.visible("registroVelkaria.tapaFundoB"));
        EXPECT_EQ(app.text("registroVelkaria.cLang12"), "Escola do Velkaria");
        auto classes = app.get("registroVelkaria.anoturmasCB")["items"];
        ASSERT_GE(classes.size(), 1u) << "no classes of this school year";
        EXPECT_FALSE(app.visible("registroVelkaria.sucessoReg"));

        // The second registers.
        app.send({{"cmd", "choose"}, {"path", "registroVelkaria.anoturmasCB"}, {"index", 0}});
        app.click("registroVelkaria.registerD");
        app.advance(0);
        ASSERT_TRUE(app.visible("registroVelkaria.sucessoReg"));
        EXPECT_EQ(platform_->pupil(user)["CLASS"], classes[0]["label"].get<std::string>());
        app.click("registroVelkaria.sucessoReg.btfechar");
        app.click("registroVelkaria.btfechar");

        // The login beneath the form, remembered.
        app.type("autenticacao.userVelkar", user);
        app.type("autenticacao.passwordVelkar", password);
        app.send({{"cmd", "press"}, {"path", "autenticacao.assinalaLoginBT"}});
        app.click("autenticacao.loginEntrar");
        app.advance(0);
        app.advance(1);
        EXPECT_EQ(app.shell()["globalCodUser"], user);
        EXPECT_EQ(app.text("subBT.nomeUserLG.nomeUtilizador"), "Rita");
        auto store = app.store();
        EXPECT_EQ(store["loggedin"], 1);
        EXPECT_EQ(store["user"], user);
        ASSERT_TRUE(store["token"].is_string());
        EXPECT_EQ(store["token"].get<std::string>().size(), 32u);
        EXPECT_FALSE(store.contains("password"));

        // Level 1: a check with nothing chosen, then every row right.
        app.click("nivel1");
        app.advance(3);
        app.click("qN1.btver");
        for (int row = 1; row <= 6; ++row) {
            int left = std::stoi(app.text("qN1.n" + std::to_string(2 * row - 1)));
            int right = std::stoi(app.text("qN1.n" + std::to_string(2 * row)));
            app.send({{"cmd", "choose"},
                      {"path", "qN1.cmb" + std::to_string(row)},
                      {"index", level1::rightPosition(left, right)}});
        }
        app.click("qN1.btver");
        app.advance(0);
        auto shell = app.shell();
        EXPECT_EQ(shell["globalScore"], 1);
        EXPECT_EQ(shell["globalTotal"], 2);
        EXPECT_FALSE(app.visible("mensagens")) << "every report went through";
    }
    auto row = platform_->pupil(user);
    EXPECT_EQ(row["RIGHT"], "1");
    EXPECT_EQ(row["ANSWERS"], "2");
    EXPECT_EQ(row["RUNS"], "1");

    // A level-3 answer of the same pupil from elsewhere, with the token of this device.
    std::ifstream storeFile(device_.path / "fatorlab0001.json");
    json stored = json::parse(storeFile, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    std::string flags = "0,0,1,0,0,0,1";
    for (int i = 7; i < 30; ++i) flags += ",0";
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
    app.logIn("ninguem.aqui", "nao-sei-nao", true);
    EXPECT_EQ(app.text("autenticacao.txtError"), "Utilizador ou palavra-chave incorreto(s).");
    EXPECT_TRUE(app.visible("autenticacao"));
    EXPECT_EQ(app.shell()["globalCodUser"], "");
    EXPECT_EQ(app.store()["loggedin"], 0);
    EXPECT_FALSE(app.visible("mensagens"));
}

TEST_F(EndToEnd, ReportsAndFetchesWithoutAValidTokenAreRefused) {
    // A pupil registered through the service, with one report of their own.
    auto classes = platform_->post("registerLog.php", {{"action", "daTurmas"}, {"musername", "velkri"}});
    ASSERT_TRUE(classes && !classes->at("tr").empty());
    std::string firstClass = classes->at("tr").substr(0, classes->at("tr").find(','));
    auto registered = platform_->post("registerLog.php", {{"action", "registoBD"}, {"c1", user}, {"c2", "3"},
                                                     {"c3", "Rita Sousa"}, {"c4", "07/03/2014"}, {"c5", "VELKARIA"},
                                                     {"c6", firstClass}, {"c7", "rita@escola.pt"}, {"c8", password},
                                                     {"c9", "velkri"}, {"c10", "Portugal"}});
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->at("uOK"), "1");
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
    ASSERT_EQ(before["ANSWERS"], "1");

    std::string flags = "1";
    for (int i = 1; i < 30; ++i) flags += ",1";
    platform::FormFields forged = {{"user", user}, {"gr", "28"},       {"app", "28"},        {"freq", "1"},
                                   {"nc", "1"},    {"nt", "1"},        {"probl", flags},     {"action", "insere"}};
    for (const char* token : {"", "00000000000000000000000000000000", "not-a-token"}) {
        auto fields = forged;
        if (*token) fields["token"] = token;
        auto reply = platform_->post("appsinfophp.php", fields);
        ASSERT_TRUE(reply) << token;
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
    App app(*platform_, device_.path);
    app.advance(0);
    app.advance(10);
    EXPECT_EQ(app.shell()["globalCodUser"], "");
    EXPECT_TRUE(app.visible("subBT.loginButton"));
}

TEST(TimeOut, AReportWithoutAnAnswerIsKeptAndTheQuietSignShows) {
    ASSERT_TRUE(fs::exists(appProgram)) << appProgram;
    ::signal(SIGPIPE, SIG_IGN);
    // A platform that lets the pupil back in but never answers a report.
    e2e::ScriptedPlatform platform([](const std::string& path, const std::string& form) -> std::optional<std::string> {
        if (path == "/gera_exames.php") return "onome=Rita+Sousa&token=" + std::string(32, 'a');
        if (form.find("action=devolveD") != std::string::npos) return "erro=1";
        return std::nullopt;
    });
    ASSERT_FALSE(platform.url().empty());
    TempFolder device;
    std::ofstream(device.path / "fatorlab0001.json")
        << json{{"loggedin", 1}, {"user", user}, {"token", std::string(32, 'a')}}.dump();

    App app(platform.url(), device.path, 3, 1);
    app.advance(0);
    app.advance(10);
    ASSERT_EQ(app.shell()["globalCodUser"], user);
    app.click("nivel1");
    app.advance(3);
    app.click("qN1.btver");
    EXPECT_FALSE(app.visible("liveIndicator.semLigacao"));
    app.advance(0);  // waits for the request to end, at most a few seconds
    EXPECT_TRUE(app.visible("liveIndicator.semLigacao"));
    EXPECT_EQ(app.text("liveIndicator.semLigacao.msg"), "Sem ligação — as respostas ficam guardadas");
    EXPECT_FALSE(app.visible("mensagens")) << "no panel to close";
    EXPECT_EQ(app.shell()["globalTotal"], 1) << "the local counters stay";
    auto outbox = app.send({{"cmd", "outbox"}});
    EXPECT_EQ(outbox["pending"], 1);
    EXPECT_EQ(outbox["dead"], 0);
}
