// soak: a restless pupil for the whole app. Random presses, releases,
// moves, drags, clicks on shown controls and on random points, device keys,
// typing, the wheel, clock advances and answers to the app's web requests,
// sent through the automation protocol to the app in this process, with
// every invariant checked after every event.
//
//   soak [--seed N] [--events N] [--relogin] [--log FILE]
//
// A failing run prints its seed and its last events and exits 1; the same
// seed and count replay it exactly. --log writes every command, one JSON
// line each, so that `multiplos --automation --seed N --date 2026-12-23`
// can replay them too (give --relogin there a store with a remembered login).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>

#include "app/automation.h"
#include "soak/coverage.h"
#include "soak/event_generator.h"
#include "soak/invariants.h"
#include "support/harness.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    long events = 20000;
    bool relogin = false;
    std::string log;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--events" && hasValue) o.events = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--log" && hasValue) o.log = argv[++i];
        else if (a == "--relogin") o.relogin = true;
        else return false;
    }
    return o.events > 0;
}

/// A device on which a pupil asked to stay logged in.
void rememberedLogin(platform::MemoryStore& store) {
    store.open("fatorlab0001");
    store.set("loggedin", 1.0);
    store.set("user", std::string("ana.silva"));
    store.set("token", std::string(32, 'a'));
    store.flush();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: soak [--seed N] [--events N] [--relogin] [--log FILE]\n");
        return 2;
    }
    auto began = std::chrono::steady_clock::now();
    support::Harness app(o.seed, LAYOUT_DIR, o.relogin ? rememberedLogin : std::function<void(platform::MemoryStore&)>{});
    if (!app.started) {
        std::fprintf(stderr, "soak: the layout did not load\n");
        return 1;
    }
    app::Automation automation(app.core, {app.sound, &app.http, nullptr, app.browser, app.exit, app.store});
    soak::EventGenerator pupil(o.seed);
    soak::Invariants invariants(*app.core.hooks().shellFields());
    std::vector<platform::RecordedRequest> pending = app.http.takeRequests();
    std::ofstream log;
    if (!o.log.empty()) log.open(o.log);

    soak::Coverage coverage;
    std::deque<std::string> recent;  // the last events, for a failure's report
    bool fetchAnswerQueued = false;
    for (long n = 1; n <= o.events; ++n) {
        soak::EventResult event;
        event.command = pupil.next(app.stage(), pending);
        std::string line = event.command.dump();
        if (log) log << line << '\n';
        recent.push_back(line);
        if (recent.size() > 40) recent.pop_front();

        std::string answer = automation.handle(line);
        event.answer = nlohmann::json::parse(answer, nullptr, false);
        recent.back() += "  ->  " + answer;
        // A fetch's reply is delivered by the next advance.
        if (pupil.answeredAFetch()) fetchAnswerQueued = true;
        if (event.command["cmd"] == "advance" && fetchAnswerQueued && event.answer.value("ok", false)) {
            event.deliveredFetch = true;
            fetchAnswerQueued = false;
        }
        event.sounds = app.sound.takePlayed();
        event.requests = app.http.takeRequests();
        for (const auto& r : event.requests) pending.push_back(r);

        coverage.note(app.stage(), event.command, event.answer);
        std::string broken = invariants.check(event, app.stage(), *app.core.hooks().shellFields());
        if (!broken.empty()) {
            std::fprintf(stderr, "soak: after event %ld of seed %llu%s: %s\nthe last events:\n", n,
                         static_cast<unsigned long long>(o.seed), o.relogin ? " (--relogin)" : "", broken.c_str());
            for (const auto& e : recent) std::fprintf(stderr, "  %s\n", e.c_str());
            std::fprintf(stderr, "replay: soak --seed %llu --events %ld%s\n", static_cast<unsigned long long>(o.seed),
                         n, o.relogin ? " --relogin" : "");
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %ld events of seed %llu%s in %.1f s (%.0f virtual s): every invariant held\n", o.events,
                static_cast<unsigned long long>(o.seed), o.relogin ? " (--relogin)" : "", seconds,
                app.stage().seconds());
    std::printf("on screen after the events: %s\n", coverage.summary().c_str());
    return 0;
}
