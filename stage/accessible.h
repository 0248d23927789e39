// What assistive technologies are told of a node: its role, its name, its
// value and its states, in the terms of the desktop's accessibility
// interfaces. Each widget kind fills its own (Node::accessible).
#pragma once

#include <cstdint>
#include <string>

namespace stage {

enum class Role {
    None,          ///< nothing to tell: drawn area only
    Panel,         ///< a clip holding other nodes
    PushButton,
    Label,         ///< a text to read
    Entry,         ///< a text to type into
    PasswordText,  ///< an entry that shows bullets
    ComboBox,
    ColorChooser,
    Image,
};

enum class State : std::uint8_t {
    Visible,     ///< its own visibility
    Showing,     ///< visible up to the root
    Enabled,     ///< takes the pointer (not switched off)
    Focusable,   ///< Tab may stop on it
    Focused,     ///< it has the keyboard's focus
    Pressed,     ///< a button held down
    Editable,    ///< typing changes it
    MultiLine,
    Expandable,  ///< opens a list or a palette
    Expanded,    ///< its list or palette is open
};
inline constexpr State allStates[] = {State::Visible,   State::Showing, State::Enabled,   State::Focusable,
                                      State::Focused,   State::Pressed, State::Editable,  State::MultiLine,
                                      State::Expandable, State::Expanded};

class States {
public:
    void set(State s, bool on = true) {
        std::uint32_t bit = 1u << unsigned(s);
        bits_ = on ? bits_ | bit : bits_ & ~bit;
    }
    bool has(State s) const { return bits_ & (1u << unsigned(s)); }
    bool operator==(const States&) const = default;

private:
    std::uint32_t bits_ = 0;
};

struct Accessible {
    Role role = Role::None;
    std::string name;   ///< what it is called: a button's or a label's text
    std::string value;  ///< what it holds: an entry's text, the choice shown
    States states;
};

/// The names the desktop's accessibility interfaces use: "push button", "multi-line".
const char* roleName(Role role);
const char* stateName(State state);

}  // namespace stage
