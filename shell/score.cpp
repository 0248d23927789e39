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

int Score::barWidth() const {
    if (total_ == 0) return 0;
    return static_cast<int>(std::floor(double(score_) * fullBar / double(total_) + 0.5));
}

}  // namespace shell
