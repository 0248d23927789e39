// What the shell offers the activities, reached through the root of the
// clip tree: the score, the level-3 flags, the shell's keypad and the return
// to the main menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stage {
class Clip;
}

namespace common {

class ShellApi {
public:
    virtual ~ShellApi() = default;

    /// Reports one answer: "+" right, anything else wrong.
    virtual void saveScore(const std::string& sign) = 0;

    /// One flag per level-3 question (index 0 is question 1): 0 until its
    /// first answer has been reported.
    virtual std::vector<int>& globalProblems() = 0;

    /// The shell's keypad (`tecladoVirtual`), which level 1 shows, places
    /// and hides.
    virtual stage::Clip& keypad() = 0;
    /// Selects the level-1 answer box that the shell's keypad types into.
    virtual void setGlobalBoxText(int box) = 0;
    virtual std::optional<int> globalBoxText() const = 0;

    /// Back to the main menu (the lessons' own return button).
    virtual void retmenu_F() = 0;
};

}  // namespace common
