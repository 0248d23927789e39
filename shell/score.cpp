#include "shell/score.h"

#include <cmath>

#include "common/text.h"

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

std::string Score::flagsText() const {
    std::string out;
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(problems_[i]);
    }
    return out;
}

void Score::setFlagsText(const std::string& text) {
    std::vector<int> flags(questions, 0);
    std::size_t start = 0, index = 0;
    while (index < flags.size() && start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A flag is answered or not: any other whole number than 0 counts
        // as answered, as every test of a flag compares it with 0, and is
        // kept as 1, so that the reports carry thirty 0s and 1s.
        flags[index++] = common::readInt(item) != 0 ? 1 : 0;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    problems_ = flags;
}

int Score::barWidth() const {
    if (total_ == 0) return 0;
    return static_cast<int>(std::floor(double(score_) * fullBar / double(total_) + 0.5));
}

}  // namespace shell
