// multiplos: builds the services, loads the layout, starts the shell and
// runs either the window or the automation mode.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/core.h"
#include "app/data_folder.h"
#include "app/window_state.h"
#include "app/options.h"
#include "app/print_command.h"
#include "app/settings_file.h"
#include "app/video_drivers.h"
#include "app/window.h"
#include "platform/curl_http.h"
#include "platform/file_documents.h"
#include "platform/file_store.h"
#include "platform/flag_exit.h"
#include "platform/recording.h"
#include "platform/sdl_browser.h"
#include "platform/sound_sdl.h"
#include "platform/system_calendar.h"
#include "settings.h"

namespace {

// SDL hands over a buffer that must be released with SDL_free, so the path is copied into a string
// first. A failed lookup gives null and comes back as an empty string.
std::string userDataFolder() {
    char* path = SDL_GetPrefPath("multiplos", "multiplos");
    std::string out = path ? path : "";
    SDL_free(path);
    return out;
}

/// The device's calendar, or with --date one set to that day: its clock
/// then runs on that day (the time of day is the system's), so that what is
/// dated by it (the outbox's reports) is dated on that day.
class DatedCalendar : public platform::Calendar {
public:
    explicit DatedCalendar(std::optional<platform::Date> fixed) : fixed_(fixed) {}
    platform::Date today() const override { return fixed_ ? *fixed_ : system_.today(); }
    std::int64_t secondsNow() const override {
        std::int64_t now = system_.secondsNow();
        if (!fixed_) return now;
        // The shift is a whole number of days, which keeps the system's time of day. With --date
        // 2024-03-01 on 2024-03-10 the difference is -9 days, so 777600 seconds come off.
        return now + (daysSinceEpoch(*fixed_) - daysSinceEpoch(system_.today())) * 24 * 3600;
    }

private:
    /// Days from 1970-01-01 to the date (the civil calendar's count).
    static std::int64_t daysSinceEpoch(const platform::Date& date) {
        // January and February count as the end of the year before, so a leap day closes a counted
        // year and shifts no month after it.
        std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
        // Integer division rounds towards zero, so a negative year goes down by 399 first: year -1
        // gives era -1 and yearOfEra 399.
        std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        std::int64_t yearOfEra = year - era * 400;
        // Months run from March as 0 to February as 11, and the fraction gives the days before
        // each: for April, (153 + 2) / 5 = 31.
        std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
        std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        // Moves the zero from 0000-03-01 to 1970-01-01. For that day era is 4 and dayOfEra 135080,
        // and 584388 + 135080 - 719468 is 0.
        return era * 146097 + dayOfEra - 719468;
    }

    std::optional<platform::Date> fixed_;
    platform::SystemCalendar system_;
};

common::Settings settingsFor(const app::Options& o) {
    return {o.platformUrl.empty() ? settings::platformUrl : o.platformUrl, settings::siteUrl, settings::socialUrl,
            settings::storeUrl, settings::teacherCode, settings::schoolName};
}

/// The folder of the layout found from this executable.
const std::string& ownLayout() {
    // Searched for on the first call and then kept, so the returned reference stays valid and the
    // window mode, which asks twice, searches once.
    static const std::string found = app::firstLayout(
        app::layoutCandidates(app::ownExecutable(nullptr), settings::installedLayoutDir, settings::layoutDir));
    return found;
}

/// The folder of the layout: the executable's own unless --layout says.
std::string layoutDir(const app::Options& o) { return o.layoutDir.empty() ? ownLayout() : o.layoutDir; }

/// Loads the layout and starts the root clip; reports a broken layout.
bool startCore(app::Core& core, const app::Options& o) {
    if (core.start(layoutDir(o))) return true;
    app::printLayoutErrors(core.errors());
    return false;
}

double httpTimeout(const app::Options& o) { return o.httpTimeout > 0 ? o.httpTimeout : settings::httpTimeoutSeconds; }

int runAutomationMode(const app::Options& o) {
    // Without --seed the draws start from 1 in every run; the window mode takes a fresh seed
    // instead.
    common::Random random(o.seed ? *o.seed : 1);
    platform::RecordingSound sound;
    platform::RecordingBrowser browser;
    platform::RecordingExit exit;
    DatedCalendar calendar(o.date);
    platform::RecordingHttp recorded;
    std::unique_ptr<platform::CurlHttp> real;
    // The address may also come from a settings file, since main fills it in before choosing the
    // mode. Either source turns on real requests.
    if (!o.platformUrl.empty())
        real = std::make_unique<platform::CurlHttp>(httpTimeout(o));
    platform::MemoryStore memory;
    platform::MemoryDocuments memoryDocuments;
    std::unique_ptr<platform::FileStore> file;
    std::unique_ptr<platform::FileDocuments> fileDocuments;
    if (!o.storeDir.empty()) {
        file = std::make_unique<platform::FileStore>(o.storeDir);
        fileDocuments = std::make_unique<platform::FileDocuments>(o.storeDir);
    }
    // The cast gives both branches the common base type, so the result refers to the chosen object
    // and nothing is copied. The objects are declared before the core and so outlive it.
    platform::Store& store = file ? static_cast<platform::Store&>(*file) : memory;
    platform::Documents& documents =
        fileDocuments ? static_cast<platform::Documents&>(*fileDocuments) : memoryDocuments;
    platform::Http& http = real ? static_cast<platform::Http&>(*real) : recorded;

    auto appSettings = settingsFor(o);
    common::Services services{sound, http, store, browser, exit, calendar, random, appSettings, documents};
    app::Core core(services);
    if (!startCore(core, o)) return 2;
    // One of the two transport pointers is set and the other null, which tells the automation
    // whether requests are recorded or really sent.
    app::Automation automation(core, {sound, real ? nullptr : &recorded, real.get(), browser, exit, store},
                               o.settleSeconds);
    return app::runAutomation(automation, std::cin, std::cout);
}

int runWindowMode(const app::Options& o) {
    // The layout loads while the window opens and shows the start screen;
    // a finished load wakes the window's loop.
    app::LayoutLoad load(layoutDir(o), [] {
        SDL_Event done{};
        done.type = SDL_USEREVENT;
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&done);
    });
    common::Random random(o.seed ? *o.seed : std::random_device{}());
    platform::SdlSound sound;
    platform::SdlBrowser browser;
    platform::FlagExit exit;
    DatedCalendar calendar(o.date);
    platform::CurlHttp http(httpTimeout(o));
    std::string storeDir = o.storeDir.empty() ? userDataFolder() : o.storeDir;
    platform::FileStore store(storeDir);
    platform::FileDocuments documents(storeDir);

    auto appSettings = settingsFor(o);
    common::Services services{sound, http, store, browser, exit, calendar, random, appSettings, documents};
    app::Core core(services);
    // The hint has to be set before runWindow starts SDL's video, which picks its driver then.
    // Null leaves the choice to SDL.
    if (const char* drivers = app::videoDrivers(SDL_getenv("SDL_VIDEODRIVER"), SDL_getenv("WAYLAND_DISPLAY")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    // The window keeps a reference to these options; the temporary lives until runWindow returns,
    // which is long enough.
    return app::runWindow(core, load, {http, exit, sound},
                          {layoutDir(o), o.exitAfterFrames, o.frameLog,
                           app::configFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))});
}

}  // namespace

int main(int argc, char** argv) {
    // Only a first argument of "print" counts, and what follows goes to the print's own parser.
    // Anywhere else parseOptions meets it as an unknown option or as a flag's value.
    if (argc > 1 && std::string(argv[1]) == "print")
        return app::runPrint(std::vector<std::string>(argv + 2, argv + argc), ownLayout(), std::cout, std::cerr);
    auto parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // An error comes before --help: "--help --bogus" prints the error and the usage on standard
    // error.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "multiplos: %s\n\n%s", parsed.error.c_str(), app::usage().c_str());
        return 64;
    }
    if (parsed.options.help) {
        std::printf("%s", app::usage().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("multiplos (Múltiplos e Divisores) %s\n", settings::version);
        return 0;
    }
    // With --platform-url given, the settings files are not even opened. An address still empty
    // afterwards leaves each mode to its own default.
    if (parsed.options.platformUrl.empty()) {
        auto files = app::settingsFiles(app::configFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                                        app::systemSettingsFile);
        parsed.options.platformUrl = app::platformUrlFromFiles(files, std::cerr).value_or("");
    }
    int code = parsed.options.automation ? runAutomationMode(parsed.options) : runWindowMode(parsed.options);
    // The mode's function has returned, so its window and sound objects are already destroyed when
    // SDL shuts down.
    SDL_Quit();
    return code;
}
