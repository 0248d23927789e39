// What the shell offers its peers (the activities, the account and the pen),
// reached through the one shell of the run: the score and its bar, the
// level-3 flags, the click sound, the keypad clip of level 1 and the return
// to the main menu. The account's progress writes the platform's counters
// and flags through the score's own port (common/score_port.h).
#pragma once

#include <cstddef>
#include <string>

#include "common/score_port.h"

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

class ShellApi : public ScorePort {
public:
    virtual ~ShellApi() = default;

    /// Reports one answer's verdict: counts it, plays the right or wrong
    /// sound, hands the report on and moves the score bar.
    virtual void reportAnswer(bool right) = 0;

    /// True once the first answer to level-3 question `index` + 1 has been
    /// reported (its flag is not 0).
    virtual bool questionReported(std::size_t index) const = 0;
    /// The first answer to a level-3 question: its flag is set, then the
    /// answer is reported as reportAnswer() does, so that the report already
    /// carries the flag. Nothing happens for a question reported already.
    virtual void reportFirstAnswer(std::size_t index, bool right) = 0;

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
