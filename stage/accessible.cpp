/*
 * Gives each role and state of the enumerations its fixed lower-case wording for the desktop's
 * accessibility interfaces. Both functions are plain switches returning string literals, so the
 * pointers stay valid for the whole run and nobody frees them.
 */
#include "stage/accessible.h"

namespace stage {

const char* roleName(Role role) {
    switch (role) {
        case Role::None: return "none";
        case Role::Panel: return "panel";
        case Role::PushButton: return "push button";
        case Role::Label: return "label";
        case Role::Entry: return "entry";
        case Role::PasswordText: return "password text";
        case Role::ComboBox: return "combo box";
        case Role::ColorChooser: return "color chooser";
        case Role::Image: return "image";
    }
    // Reached just for a value outside the enumerators, which then reads like Role::None.
    return "none";
}

const char* stateName(State state) {
    switch (state) {
        case State::Visible: return "visible";
        case State::Showing: return "showing";
        case State::Enabled: return "enabled";
        case State::Focusable: return "focusable";
        case State::Focused: return "focused";
        case State::Pressed: return "pressed";
        case State::Editable: return "editable";
        case State::MultiLine: return "multi-line";
        case State::Expandable: return "expandable";
        case State::Expanded: return "expanded";
    }
    return "";
}

}  // namespace stage
