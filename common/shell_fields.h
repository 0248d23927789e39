// The shared fields of the run as the automation mode reports them: the
// score from the shell, the user code from the account's session and the
// box selector from level 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace common {

struct ShellFields {
    int globalScore = 0;
    int globalTotal = 0;
    int globalFreq = 0;
    std::vector<int> globalProblems;
    std::string globalCodUser;
    std::optional<int> globalBoxText;
    bool soundOn = true;
};

}  // namespace common
