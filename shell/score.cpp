/*
 * Keeps a run's counters and flags and makes the report for each answer. count writes out the
 * flags as they stand, so a question's flag has to be set with markReported before count for the
 * report to include it.
 */
#include "shell/score.h"

#include <cmath>

#include "wire/question_flags.h"

namespace shell {

Report Score::count(bool right) {
    Report r;
    r.first = freq_ == 0 ? 1 : 0;
    freq_ = 1;
    if (right) {
        ++score_;
        r.right = 1;
    }
    ++total_;
    r.flags = flagsText();
    return r;
}

std::string Score::flagsText() const { return wire::writeFlags(problems_); }

void Score::setFlagsText(const std::string& text) { problems_ = wire::readFlags(text, questions); }

bool Score::markReported(std::size_t index) {
    if (index >= problems_.size() || problems_[index] != 0) return false;
    problems_[index] = 1;
    return true;
}

void Score::setFlags(const std::vector<int>& flags) {
    // Input shorter than the flags clears the rest here, whereas markAnswered leaves them as they
    // were.
    for (std::size_t i = 0; i < problems_.size(); ++i) problems_[i] = i < flags.size() && flags[i] != 0 ? 1 : 0;
}

void Score::markAnswered(const std::vector<int>& flags) {
    for (std::size_t i = 0; i < problems_.size() && i < flags.size(); ++i)
        if (flags[i] != 0) problems_[i] = 1;
}

int Score::barWidth() const {
    if (total_ == 0) return 0;
    // For 9 of 12, 9 × 166.5 ÷ 12 is 124.875, and adding 0.5 before the floor gives 125.
    return static_cast<int>(std::floor(double(score_) * fullBar / double(total_) + 0.5));
}

}  // namespace shell
