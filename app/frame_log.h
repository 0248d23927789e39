// The frame-time log of `--frame-log FILE`: one line per present, for the
// frame benchmarks (bench/frames.sh). Columns: the wall-clock time of the
// present's end in seconds (as bash's EPOCHREALTIME, so that a script can
// match it with what it did), the time of the loop's step that led to it
// (events, clock, drawing) and of the drawing alone, in milliseconds, and
// the pixels drawn afresh.
#pragma once

#include <cstdio>
#include <string>

namespace app {

class FrameLog {
public:
    /// Writes nothing when `path` is empty; a file that cannot be opened is
    /// reported once and then ignored.
    explicit FrameLog(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void add(double stepMs, double drawMs, long redrawnPixels);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
