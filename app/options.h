// The command line of `multiplos`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace app {

struct Options {
    bool automation = false;
    bool help = false;
    bool version = false;
    std::optional<std::uint64_t> seed;
    std::optional<platform::Date> date;
    std::string storeDir;     ///< empty: the user's data folder (window) or memory (automation)
    std::string platformUrl;  ///< empty: the settings files, else the build's setting (window) or recorded requests (automation)
    std::string layoutDir;    ///< empty: the build's setting
    double httpTimeout = 0;   ///< seconds; 0: the build's setting
    double settleSeconds = 5; ///< automation with a real transport: longest wall-time wait in advance
    int exitAfterFrames = 0;  ///< window: leave after so many presented frames (smoke tests)
    std::string frameLog;     ///< window: one line per present into this file (frame benchmarks)
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

/// "YYYY-MM-DD" as a calendar date, checked (29 February only in leap years).
std::optional<platform::Date> parseDate(const std::string& text);

}  // namespace app
