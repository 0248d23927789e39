// The shell's score as the account's progress reaches it: what the platform
// keeps of a pupil replaces the run's counters and flags, and a logout
// clears them. The progress module writes here and never reads back.
#pragma once

#include <vector>

namespace common {

class ScorePort {
public:
    virtual ~ScorePort() = default;
    /// Right answers and all answers taken from the platform, or cleared;
    /// the score bar follows.
    virtual void setCounters(int right, int total) = 0;
    /// The level-3 flags a fetch brought (one per question, 0 or 1), with
    /// those of the pupil's reports still on their way.
    virtual void setFlags(const std::vector<int>& flags) = 0;
    /// The questions flagged 1 here count as answered; the others keep their
    /// flags (a fetch that found nothing kept, with reports on their way).
    virtual void markAnswered(const std::vector<int>& flags) = 0;
    /// Every flag back to 0 (a logout).
    virtual void clearFlags() = 0;
};

}  // namespace common
