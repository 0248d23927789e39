// The shell's shared fields as the automation mode reports them.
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
    int soundOnOff = 1;
};

}  // namespace common
