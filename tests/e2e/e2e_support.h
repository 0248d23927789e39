// What the end-to-end tests share: the two programs, a temporary folder, the
// platform service on loopback with its admin commands, and a run of the app
// in automation mode driven line by line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "e2e/child_process.h"
#include "platform/services.h"

namespace e2e {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline const std::string serverProgram = VELKARIA_SERVER;
inline const std::string appProgram = MULTIPLOS_APP;

/// A folder of its own under the temporary folder, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder();
    ~TempFolder();
};

/// The platform service on an ephemeral loopback port, on fresh data with
/// the demo school seeded by its admin command.
class Platform {
public:
    Platform();
    ~Platform();
    const std::string& url() const { return url_; }
    /// The port it listens on (0 when it did not start).
    int port() const;

    /// The pupil's row of `admin list-pupils`: the columns by their header.
    std::map<std::string, std::string> pupil(const std::string& user);

    /// One form POST, waited for; the reply's variables, or nullopt on a transport error.
    std::optional<platform::FormFields> post(const std::string& script, const platform::FormFields& fields);

    /// Registers a pupil of the demo school's first class; false when refused.
    bool registerPupil(const std::string& user, const std::string& password, const std::string& email);

private:
    TempFolder data_;
    std::unique_ptr<ChildProcess> server_;
    std::string url_;
};

/// A test against the platform service: skipped when the service is not
/// built, failed when the app is not or the service does not start. A
/// derived SetUp calls this one first and returns when IsSkipped() or
/// HasFatalFailure().
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<Platform> platform_;
};

/// One run of the app in automation mode, pointed at the platform.
class App {
public:
    App(const Platform& platform, const fs::path& storeDir, int seed = 3) : App(platform.url(), storeDir, seed) {}
    App(const std::string& url, const fs::path& storeDir, int seed = 3, int timeout = 10);
    ~App() { process_.finish(10); }

    /// Sends one request and returns its answer; fails the test when the
    /// answer is not ok.
    json send(json request);
    /// Sends a request and does not wait for its answer.
    bool sendOnly(const json& request) { return process_.writeLine(request.dump()); }
    /// Ends the run at once, as a power cut would.
    void kill() { process_.kill(); }

    json advance(double seconds) { return send({{"cmd", "advance"}, {"seconds", seconds}}); }
    json click(const std::string& path) { return send({{"cmd", "click"}, {"path", path}}); }
    json get(const std::string& path) { return send({{"cmd", "get"}, {"path", path}}); }
    json shell() { return send({{"cmd", "shell"}}); }
    json store() { return send({{"cmd", "store"}})["store"]; }
    void type(const std::string& path, const std::string& text);
    std::string text(const std::string& path) { return get(path).value("text", ""); }
    bool visible(const std::string& path) { return get(path).value("onStage", false); }

    /// From the menu: the login panel, the two fields, the tick if asked, submit.
    void logIn(const std::string& user, const std::string& password, bool tick);

private:
    ChildProcess process_;
};

}  // namespace e2e
