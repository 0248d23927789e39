// The ports through which the shell reaches its peers: the account, the pen
// and the three activities. None of them knows the shell's class, nor the
// shell theirs; the app connects them.
#pragma once

#include "common/answer_report.h"

namespace stage {
class Clip;
}

namespace common {

/// The account as the shell meets it: it wires the login panels at
/// start-up, checks the remembered login and sends the reports.
class AccountPort {
public:
    virtual ~AccountPort() = default;
    virtual void wire(stage::Clip& root) = 0;
    virtual void imLogged() = 0;
    /// Makes the report of one answer (`saveDados`).
    virtual void saveDados(const AnswerReport& answer) = 0;
    /// A hand-over into an activity has begun: the login panel, the second
    /// prompt and the registration form close with the menu.
    virtual void closePanels() {}
};

/// The pen toggle and the pen layer, which every activity but the menu shows.
class PenPort {
public:
    virtual ~PenPort() = default;
    /// At start-up: the layer and the toggle hidden, the toggle wired.
    virtual void wire(stage::Clip& root) = 0;
    /// The toggle shown at the top of the screen or at its bottom, with the
    /// layer hidden and its colour pack in its place.
    virtual void showToggle(bool atBottom) = 0;
    /// The toggle and the layer hidden (back on the menu).
    virtual void hide() = 0;
};

/// An activity's own side of a hand-over: the shell shows, moves and fades
/// the activity's clip; the activity sets up and puts away its controls.
class Activity {
public:
    virtual ~Activity() = default;
    /// The hand-over to the activity has ended and its clip is shown.
    virtual void enter() = 0;
    /// The pupil went back to the main menu.
    virtual void leave() = 0;
};

}  // namespace common
