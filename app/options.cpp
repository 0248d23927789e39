/*
 * Turns the words after the program's name into an Options value or one error message, and holds
 * the help text. parseOptions walks the words once from left to right and stops at the first
 * error; what it read before that stays in the result, so a caller must look at the error first.
 * Numbers, dates and addresses are checked as they are read, while folder and file names are taken
 * as they come. A flag given twice keeps its last value.
 */
#include "app/options.h"

#include <cstdlib>

#include "app/settings_file.h"

namespace app {

std::optional<platform::Date> parseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // With digits alone in these places, atoi below meets no sign, space or letter, and four
    // digits cannot overflow it. "2024-3-05" has already failed on its length.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    platform::Date d{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
                     std::atoi(text.substr(8, 2).c_str())};
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table is indexed: month 00 would read the element before its start.
    if (d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // 2024-02-29 passes with 28 + 1 = 29 days, while 2023-02-29 meets a last day of 28 and is
    // refused. By the century rule 1900 has no leap day and 2000 has one.
    int last = days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > last) return std::nullopt;
    return d;
}

// Printed on standard output for --help and on standard error after a bad command line. The text
// is kept by hand, so a new flag or default in parseOptions needs its line here too.
std::string usage() {
    return R"(Usage: multiplos [options]
       multiplos print --out FILE.pdf [print options]

Múltiplos e Divisores: maths activities on multiples and divisors.

With no options the app opens its window. "multiplos print" writes paper
sheets of the level-1 exercises with their answer key into a PDF
("multiplos print --help" lists its options).

Options:
  --automation          run headless on a virtual clock, driven by JSON
                        commands on standard input (see docs/automation.md)
  --seed N              seed of the random draws (repeatable exercises)
  --date YYYY-MM-DD     the date the app takes as today
  --store-dir DIR       folder of the local store (default: the user's data
                        folder; in automation mode the store lives in memory)
  --platform-url URL    base address of the learning platform's web host, over
                        the settings files (below); in automation mode without
                        it or a settings file, requests are recorded and
                        answered through the protocol instead of being sent
  --layout DIR          folder of the layout (clip library, art, texts)
  --http-timeout S      seconds before an unanswered web request fails
  --frames N            leave the window after N presented frames (smoke tests);
                        it then prints the time from exec to the first present
                        and the peak memory by then (a benchmark aid: the exec
                        moment is MULTIPLOS_EXEC_TIME, in seconds as bash's
                        EPOCHREALTIME, when set, else the kernel's start time)
  --frame-log FILE      write one line per present of the window into FILE:
                        its time, the time of the step and of the drawing
                        (a benchmark aid, see bench/frames.sh)
  --version             the name and version
  --help                this text

Files:
  $XDG_CONFIG_HOME/multiplos/settings.json (~/.config/multiplos/ when unset)
                        this user's settings: {"platformUrl": "URL"}
  /etc/multiplos/settings.json
                        the same for every user of the computer; the address
                        comes from --platform-url, else the user's file, else
                        this one, else the build's default
  $XDG_CONFIG_HOME/multiplos/window.json
                        the window's size and fullscreen state
)";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // Takes the word after the flag and moves the caller's index onto it, so that the loop's own
    // step goes past it. The word is taken whatever it looks like: "--store-dir --help" names a
    // folder "--help". At the end of the line it sets the error, and the caller's branch then
    // stores nothing.
    auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--automation") r.options.automation = true;
        else if (a == "--help" || a == "-h") r.options.help = true;
        else if (a == "--version") r.options.version = true;
        else if (a == "--seed") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                unsigned long long n = std::strtoull(v->c_str(), &end, 10);
                // strtoull takes a leading minus and wraps the number round, so the sign is
                // refused here. Text left at `end` catches "12x", and an empty value would
                // otherwise read as 0.
                if (v->empty() || *end || (*v)[0] == '-') r.error = "--seed needs a whole number, not '" + *v + "'";
                else r.options.seed = n;
            }
        } else if (a == "--date") {
            if (auto v = value(i, a)) {
                // A date that fails the check leaves the option empty, which would mean today; the
                // error set next keeps the run from going on like that.
                r.options.date = parseDate(*v);
                if (!r.options.date) r.error = "--date needs a date as YYYY-MM-DD, not '" + *v + "'";
            }
        } else if (a == "--store-dir") {
            if (auto v = value(i, a)) r.options.storeDir = *v;
        } else if (a == "--platform-url") {
            if (auto v = value(i, a)) {
                if (auto url = platformAddress(*v)) r.options.platformUrl = *url;
                else r.error = "--platform-url needs an http:// or https:// address";
            }
        } else if (a == "--frames") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                long n = std::strtol(v->c_str(), &end, 10);
                // 0 is refused because in Options it stands for no limit.
                if (v->empty() || *end || n < 1) r.error = "--frames needs a whole number above 0";
                else r.options.exitAfterFrames = int(n);
            }
        } else if (a == "--frame-log") {
            if (auto v = value(i, a)) r.options.frameLog = *v;
        } else if (a == "--layout") {
            if (auto v = value(i, a)) r.options.layoutDir = *v;
        } else if (a == "--http-timeout") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                double s = std::strtod(v->c_str(), &end);
                // Written as !(s > 0) rather than s <= 0 so that "nan", which strtod accepts, is
                // refused too. 0 would mean the build's setting.
                if (v->empty() || *end || !(s > 0)) r.error = "--http-timeout needs a number of seconds";
                else r.options.httpTimeout = s;
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    return r;
}

}  // namespace app
