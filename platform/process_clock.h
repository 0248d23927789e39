// How long the process has run and how much memory it has held at most, as
// the kernel counts them: aids for the start-up benchmark (bench/startup.sh),
// which compares the app with a bare window by these same numbers.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

/// Milliseconds since the process was started. The moment of the exec is
/// taken from MULTIPLOS_EXEC_TIME when the caller set it (wall-clock
/// seconds with a fraction, as bash's EPOCHREALTIME, taken just before the
/// exec); else from the kernel's start time of the process, which comes in
/// steps of 10 ms.
inline double millisecondsSinceExec() {
    if (const char* given = std::getenv("MULTIPLOS_EXEC_TIME")) {
        char* end = nullptr;
        double start = std::strtod(given, &end);
        if (end != given && start > 0) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - start) * 1000;
        }
    }
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (start time in clock ticks since boot) counts from after the
    // command's name, which may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field;) ++i;
    double startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double ticks = double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startTicks / ticks) * 1000;
}

/// The most resident memory the process has held so far (VmHWM), in KiB.
inline long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace platform
