// The score counters of a run: right answers, all answers, the first-report
// mark and the thirty level-3 flags, with the score bar's width.
#pragma once

#include <string>
#include <vector>

#include "wire/question_flags.h"

namespace shell {

/// What one reported answer hands to the report sender.
struct Report {
    int first = 0;  ///< 1 for the first answer reported in the run
    int right = 0;  ///< 1 for a right answer
    int count = 1;
    std::string flags;  ///< the thirty flags as text
};

class Score {
public:
    static constexpr double fullBar = 166.5;
    /// The level-3 questions, one flag each.
    static constexpr std::size_t questions = wire::questionCount;

    Score() : problems_(questions, 0) {}

    /// Counts one answer with its verdict and returns the report to send.
    Report count(bool right);

    /// Score and total taken from the platform (a fetch), or cleared (a logout).
    void set(int score, int total) {
        score_ = score;
        total_ = total;
    }

    int globalScore() const { return score_; }
    int globalTotal() const { return total_; }
    int globalFreq() const { return freq_; }
    std::vector<int>& globalProblems() { return problems_; }
    const std::vector<int>& globalProblems() const { return problems_; }
    /// True when question `index` + 1 has its first answer reported.
    bool reported(std::size_t index) const { return index < problems_.size() && problems_[index] != 0; }
    /// Sets the flag of a question not reported yet; false when there is no
    /// such question or it was reported already.
    bool markReported(std::size_t index);
    /// The flags replaced (missing ones 0, any other than 0 as 1).
    void setFlags(const std::vector<int>& flags);
    /// The questions flagged in `flags` marked as reported; the others kept.
    void markAnswered(const std::vector<int>& flags);

    /// The flags in decimal joined by "," (29 commas).
    std::string flagsText() const;
    /// Reads a flags text: the first thirty items, anything missing or not
    /// a whole number counting as 0, any other whole number than 0 as 1.
    void setFlagsText(const std::string& text);

    /// score × 166.5 ÷ total, halves rounded upward; 0 for a total of 0.
    int barWidth() const;

private:
    int score_ = 0;
    int total_ = 0;
    int freq_ = 0;
    std::vector<int> problems_;
};

}  // namespace shell
