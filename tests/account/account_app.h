// The whole app on the real layout with recording services, for the
// account's tests. Unlike the shared harness it starts on a store that the
// test hands over, so that one "device" can keep its store from one run of
// the app to the next.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/login.h"
#include "app/core.h"
#include "support/paths.h"
#include "platform/recording.h"
#include "shell/shell.h"
#include "stage/combo_box.h"
#include "stage/stage.h"
#include "stage/text_field.h"

namespace accounttest {

using support::nodeAt;

inline constexpr const char* token = "0123456789abcdef0123456789abcdef";
inline constexpr const char* base = "https://velkaria.test/";

/// A reply to a login or re-login of "Ana Maria Silva".
inline std::string loginReplyBody(const std::string& token = accounttest::token) {
    return "onome=Ana+Maria+Silva&aescola=Escola+do+Velkaria&codEscola=VELKARIA&cturma=5A-26&token=" + token;
}

class AccountApp {
public:
    explicit AccountApp(platform::MemoryStore& store, std::uint64_t seed = 1,
                        platform::Date today = {2025, 11, 15})
        : random(seed), store(store), calendar(today), documents(runDocuments) {
        started = core.start(LAYOUT_DIR);
    }
    /// A run on a device that keeps its documents (the outbox) too.
    AccountApp(platform::MemoryStore& store, platform::MemoryDocuments& deviceDocuments)
        : random(1), store(store), calendar({2025, 11, 15}), documents(deviceDocuments) {
        started = core.start(LAYOUT_DIR);
    }

    common::Random random;
    platform::RecordingSound sound;
    platform::RecordingHttp http;
    platform::MemoryStore& store;
    platform::RecordingBrowser browser;
    platform::RecordingExit exit;
    platform::FixedCalendar calendar;
    platform::MemoryDocuments runDocuments;  ///< the documents of a device that keeps none between runs
    platform::MemoryDocuments& documents;
    common::Settings settings{base, "https://www.example.org/", "https://social.example.org/m",
                              "https://apps.example.org/m", "velkri", "Escola do Velkaria"};
    common::Services services{sound, http, store, browser, exit, calendar, random, settings, documents};
    app::Core core{services};
    bool started = false;

    stage::Stage& stage() { return core.stage(); }
    shell::Shell& shell() { return *core.hooks().shell; }
    account::Login& login() { return *core.hooks().account; }
    common::ShellFields fields() { return *core.hooks().shellFields(); }

    stage::Node& at(const std::string& path) { return nodeAt(stage(), path); }
    template <class T>
    T& at(const std::string& path) {
        return nodeAt<T>(stage(), path);
    }
    std::string text(const std::string& path) { return at<stage::TextField>(path).text(); }
    bool shown(const std::string& path) { return at(path).onStage(); }

    /// A pupil's click at the centre of a node; returns the path hit.
    std::string click(const std::string& path) { return tap(at(path).stageBounds().centre()); }
    std::string press(const std::string& path) {
        auto p = at(path).stageBounds().centre();
        stage().pointerMove(p.x, p.y);
        stage::Node* hit = stage().hitTest(p);
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        return hit ? hit->path() : "-";
    }
    std::string tap(stage::Point p) {
        stage().pointerMove(p.x, p.y);
        stage::Node* hit = stage().hitTest(p);
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        return hit ? hit->path() : "-";
    }
    /// Clicks into a text field and types, as a pupil would.
    void type(const std::string& path, const std::string& text) {
        click(path);
        EXPECT_EQ(stage().focus(), &at(path)) << path << " did not take the focus";
        stage().textInput(text);
    }
    void advance(double seconds) { stage().advance(seconds); }
    void toMenu() { advance(10); }

    /// The requests made since the last call.
    std::vector<platform::RecordedRequest> requests() { return http.takeRequests(); }
    /// The one request made since the last call; fails the test otherwise.
    platform::RecordedRequest request() {
        auto all = requests();
        EXPECT_EQ(all.size(), 1u);
        if (all.empty()) throw std::runtime_error("no request was made");
        return all.back();
    }
    /// Answers a request and lets the reply arrive.
    void reply(const platform::RecordedRequest& r, const std::string& body) {
        EXPECT_TRUE(http.respond(r.id, body));
        http.poll();
        advance(0);
    }
    void fail(const platform::RecordedRequest& r) {
        EXPECT_TRUE(http.fail(r.id));
        http.poll();
        advance(0);
    }

    /// From the menu: opens the login panel, types, ticks the box if asked
    /// and submits; returns the login request.
    platform::RecordedRequest submitLogin(const std::string& user, const std::string& password, bool tick) {
        click("subBT.loginButton");
        advance(1.5);
        type("autenticacao.userVelkar", user);
        type("autenticacao.passwordVelkar", password);
        if (tick) press("autenticacao.assinalaLoginBT");
        click("autenticacao.loginEntrar");
        return request();
    }
    /// A successful login of "ana.silva"; answers the fetch with `fetchBody`.
    void logIn(bool tick = false, const std::string& fetchBody = "erro=1") {
        auto login = submitLogin("ana.silva", "segredo1", tick);
        reply(login, loginReplyBody());
        reply(request(), fetchBody);
    }
};

/// The thirty flags as text, with 1 at the given question numbers.
inline std::string flagsWith(std::initializer_list<int> questions = {}) {
    std::vector<int> flags(30, 0);
    for (int q : questions) flags[std::size_t(q - 1)] = 1;
    std::string out;
    for (std::size_t i = 0; i < flags.size(); ++i) out += (i ? "," : "") + std::to_string(flags[i]);
    return out;
}

}  // namespace accounttest
