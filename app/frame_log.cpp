/*
 * Holds one file open for the object's lifetime and writes a line per add; a null file_ makes add
 * do nothing.
 */
#include "app/frame_log.h"

#include <time.h>

namespace app {

FrameLog::FrameLog(const std::string& path) {
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::perror(("multiplos: " + path).c_str());
        return;
    }
    std::fprintf(file_, "# realtime_s step_ms draw_ms redrawn_px\n");
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::add(double stepMs, double drawMs, long redrawnPixels) {
    if (!file_) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are cut to microseconds and zero-padded: 5000000 ns prints as .005000.
    std::fprintf(file_, "%lld.%06ld %.3f %.3f %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, stepMs,
                 drawMs, redrawnPixels);
    // Flushed so each line is readable at once.
    std::fflush(file_);
}

}  // namespace app
