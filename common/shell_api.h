// What the shell offers its peers (the activities, the account and the pen),
// reached through the one shell of the run: the score and its bar, the
// level-3 flags, the click sound, the keypad clip of level 1 and the return
// to the main menu.
#pragma once

#include <string>
#include <vector>

namespace stage {
class Clip;
}

namespace common {

/// The quiet sign by the score bar.
enum class OfflineSign {
    Hidden,
    Waiting,   ///< answers are kept on the device until the platform can be reached
    NotSaved,  ///< answers are only in memory: the device refused to keep them
};

class ShellApi {
public:
    virtual ~ShellApi() = default;

    /// Reports one answer's verdict: counts it, plays the right or wrong
    /// sound, hands the report on and moves the score bar.
    virtual void reportAnswer(bool right) = 0;

    /// One flag per level-3 question (index 0 is question 1): 0 until its
    /// first answer has been reported.
    virtual std::vector<int>& globalProblems() = 0;
    /// The flags read from their text form (a fetch of the platform).
    virtual void setFlagsText(const std::string& text) = 0;
    /// Every flag back to 0 (a logout).
    virtual void clearFlags() = 0;
    /// Right answers and all answers taken from the platform, or cleared;
    /// the score bar follows.
    virtual void setCounters(int right, int total) = 0;

    /// Where the score bar stands (`liveIndic`): 0 small on the menu (only
    /// while logged in), 1 beside an activity, anything else hidden.
    virtual void liveIndic(int place) = 0;
    /// The quiet sign by the score bar about answers not yet with the
    /// platform; shown only with the bar.
    virtual void showOfflineSign(OfflineSign sign) = 0;

    /// The click of a button (`playSound1`), unless the sound is off.
    virtual void playClickSound() = 0;

    /// The shell's keypad clip (`tecladoVirtual`), which level 1 shows,
    /// places, routes to its boxes and hides.
    virtual stage::Clip& keypad() = 0;

    /// Back to the main menu (the lessons' own return button).
    virtual void retmenu_F() = 0;

    /// True while the main menu is on screen and takes the pointer: from its
    /// fade-in until a hand-over into an activity begins. The account shows
    /// the activity buttons again only then.
    virtual bool menuShown() const = 0;
};

}  // namespace common
