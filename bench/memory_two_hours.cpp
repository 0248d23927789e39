// The app's memory over a long lesson: the whole app in this process,
// driven through the automation mode by the soak test's restless pupil for
// two hours of virtual play over every screen, with a screenshot every 25
// events so that everything shown is drawn. Prints the resident memory at
// the menu, every quarter of an hour of play and at the end, the pictures
// kept against their budget, and the screens reached; last, the memory once
// every cache is emptied, to tell the pictures from the rest.
//
//   memory_two_hours [--seed N] [--hours H] [--scale S] [--every E]
//
// (seed 1, two hours, scale 1, a screenshot every 25 events by default; a
// large E leaves the drawing out, to tell the app's own memory from its pictures)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <malloc.h>

#include "app/automation.h"
#include "soak/coverage.h"
#include "soak/event_generator.h"
#include "support/harness.h"

namespace {

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

double mib(long kib) { return double(kib) / 1024; }
double mib(std::size_t bytes) { return double(bytes) / (1 << 20); }

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    double hours = 2, scale = 1;
    long every = 25;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (a == "--hours") hours = std::strtod(argv[i + 1], nullptr);
        else if (a == "--scale") scale = std::strtod(argv[i + 1], nullptr);
        else if (a == "--every") every = std::strtol(argv[i + 1], nullptr, 10);
    }
    auto began = std::chrono::steady_clock::now();
    support::Harness app(seed, LAYOUT_DIR);
    if (!app.started) {
        std::fprintf(stderr, "memory_two_hours: the layout did not load\n");
        return 1;
    }
    auto folder = std::filesystem::temp_directory_path() / ("memory_two_hours." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string shot = (folder / "shot.png").string();
    app::Automation automation(app.core, {app.sound, &app.http, nullptr, app.browser, app.exit, app.store});
    auto screenshot = [&] {
        nlohmann::json command{{"cmd", "screenshot"}, {"path", shot}, {"scale", scale}};
        automation.handle(command.dump());
    };
    auto pictures = app.core.renderer().pictures();
    auto report = [&](const char* when) {
        std::printf("%-22s resident %6.1f MiB, peak %6.1f MiB, pictures %5.1f of %5.1f MiB\n", when,
                    mib(statusKiB("VmRSS")), mib(statusKiB("VmHWM")), mib(pictures->bytes()),
                    mib(pictures->budget()));
        std::fflush(stdout);
    };

    app.toMenu();
    screenshot();
    const long atMenu = statusKiB("VmRSS");
    report("at the menu");

    soak::EventGenerator pupil(seed);
    soak::Coverage coverage;
    std::vector<platform::RecordedRequest> pending = app.http.takeRequests();
    const double start = app.stage().seconds(), end = start + hours * 3600;
    double nextReport = start + 900;
    long events = 0;
    while (app.stage().seconds() < end) {
        nlohmann::json command = pupil.next(app.stage(), pending);
        std::string answer = automation.handle(command.dump());
        for (const auto& r : app.http.takeRequests()) pending.push_back(r);
        app.sound.takePlayed();
        coverage.note(app.stage(), command, nlohmann::json::parse(answer, nullptr, false));
        if (++events % every == 0) screenshot();
        if (app.stage().seconds() >= nextReport) {
            char when[32];
            std::snprintf(when, sizeof when, "after %.0f min", (nextReport - start) / 60);
            report(when);
            nextReport += 900;
        }
    }
    screenshot();
    const long atEnd = statusKiB("VmRSS");
    report("at the end");
    std::filesystem::remove_all(folder);
    // What of the growth is not pictures: every cache emptied, and the
    // memory freed given back to the system.
    app.core.renderer().clearCaches();
    malloc_trim(0);
    report("caches emptied");

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%ld events, %.0f virtual minutes, %ld screenshots at scale %g, in %.0f s; load %s\n", events,
                (app.stage().seconds() - start) / 60, events / every + 2, scale, seconds, loadAverage().c_str());
    std::printf("resident after the play / at the menu: %.2f (goal at most 1.3)\n", double(atEnd) / double(atMenu));
    std::printf("on screen: %s\n", coverage.summary().c_str());
    return 0;
}
