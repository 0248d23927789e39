/*
 * Runs the two programs for the end-to-end tests as child processes and turns their output into
 * values a test can check. The service's folder is seeded by an admin run that ends before the
 * server starts on it; the address the server prints then serves the form posts and the apps
 * pointed at it. Pupils' rows are read back through further admin runs, apart from what the app
 * shows. The app takes one JSON line per request and gives one per answer, so the two have to stay
 * paired.
 */
#include "e2e/e2e_support.h"

#include <signal.h>

#include <random>
#include <sstream>

#include "platform/curl_http.h"

namespace e2e {

TempFolder::TempFolder() {
    std::random_device seed;
    path = fs::temp_directory_path() / ("multiplos-e2e-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

Platform::Platform() {
    auto seeded = run(serverProgram, {"admin", "--data", data_.path.string(), "seed-demo"});
    EXPECT_EQ(seeded.code, 0) << seeded.output;
    server_ = std::make_unique<ChildProcess>(
        serverProgram, std::vector<std::string>{"--listen", "127.0.0.1:0", "--data", data_.path.string()});
    // The port asked for is 0, so the real one is known only from this line. When it does not come
    // or lacks the marker, url_ stays empty, which is what ServiceTest::SetUp tests for.
    auto line = server_->readLine(20);
    const std::string marker = "listening on ";
    if (!line || line->find(marker) == std::string::npos) return;
    std::string rest = line->substr(line->find(marker) + marker.size());
    url_ = rest.substr(0, rest.find(' '));
    if (!url_.empty() && url_.back() != '/') url_ += '/';
}

Platform::~Platform() {
    if (server_) server_->stop(10);
}

// The last colon is the one before the port, and atoi stops at the closing slash: ":41873/" gives
// 41873.
int Platform::port() const {
    auto colon = url_.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url_.c_str() + colon + 1);
}

std::map<std::string, std::string> Platform::pupil(const std::string& user) {
    auto listed = run(serverProgram, {"admin", "--data", data_.path.string(), "list-pupils"});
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
        // A row that ends in a tab yields no cell for its empty last column, so the shorter length
        // sets the bound and that column is left out of the map.
        for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) row[names[i]] = cells[i];
        return row;
    }
    return {};
}

std::optional<platform::FormFields> Platform::post(const std::string& script, const platform::FormFields& fields) {
    platform::CurlHttp http(10);
    std::optional<platform::FormFields> reply;
    http.post(url_ + script, fields, [&](const platform::FormFields& r) { reply = r; }, [] {});
    // The callbacks run from within poll(), so the loop drives the request itself; after 400
    // rounds it gives up and the reply stays nullopt.
    for (int i = 0; i < 400 && http.inFlight(); ++i) {
        http.waitForActivity(50);
        http.poll();
    }
    http.poll();
    return reply;
}

bool Platform::registerPupil(const std::string& user, const std::string& password, const std::string& email) {
    auto classes = post("registerLog.php", {{"action", "daTurmas"}, {"musername", "velkri"}});
    if (!classes || classes->count("tr") == 0 || classes->at("tr").empty()) return false;
    // "tr" holds the classes separated by commas: "5A,5B" gives "5A", and a single class without a
    // comma is taken whole, since find() then returns npos.
    std::string firstClass = classes->at("tr").substr(0, classes->at("tr").find(','));
    auto registered = post("registerLog.php", {{"action", "registoBD"}, {"c1", user}, {"c2", "3"},
                                               {"c3", "Rita Sousa"}, {"c4", "07/03/2014"}, {"c5", "VELKARIA"},
                                               {"c6", firstClass}, {"c7", email}, {"c8", password},
                                               {"c9", "velkri"}, {"c10", "Portugal"}});
    return registered && registered->count("uOK") && registered->at("uOK") == "1";
}

void ServiceTest::SetUp() {
    if (serverProgram.empty() || !fs::exists(serverProgram))
        GTEST_SKIP() << "the platform service is not built (velkaria-server)";
    ASSERT_TRUE(fs::exists(appProgram)) << appProgram;
    ::signal(SIGPIPE, SIG_IGN);
    platform_ = std::make_unique<Platform>();
    ASSERT_FALSE(platform_->url().empty()) << "the service did not start";
}

App::App(const std::string& url, const fs::path& storeDir, int seed, int timeout)
    : process_(appProgram, {"--automation", "--seed", std::to_string(seed), "--platform-url", url, "--store-dir",
                            storeDir.string(), "--http-timeout", std::to_string(timeout)}) {}

json App::send(json request) {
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
    // Parsing without exceptions gives a discarded value for a broken line; that is no object, so
    // the check below fails the test instead of a throw ending it.
    json parsed = json::parse(*answer, nullptr, false);
    EXPECT_TRUE(parsed.is_object() && parsed.value("ok", false)) << line << " -> " << *answer;
    return parsed;
}

void App::type(const std::string& path, const std::string& text) {
    click(path);
    send({{"cmd", "type"}, {"text", text}});
}

void App::logIn(const std::string& user, const std::string& password, bool tick) {
    click("subBT.loginButton");
    advance(1.5);
    type("autenticacao.userVelkar", user);
    type("autenticacao.passwordVelkar", password);
    if (tick) send({{"cmd", "press"}, {"path", "autenticacao.assinalaLoginBT"}});
    click("autenticacao.loginEntrar");
    advance(0);  // the login's reply, and the fetch it sends
    advance(0);
}

}  // namespace e2e
