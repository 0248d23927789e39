// Pointer, key and change events, and the listener lists that receive them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stage/geometry.h"

namespace stage {

class Node;

enum class EventType {
    Press,    ///< pointer button down on the node (bubbles)
    Release,  ///< pointer button up; goes to the node that got the press (bubbles)
    Click,    ///< press and release on the same node (bubbles)
    Move,     ///< pointer moved over the node, or anywhere while it holds the press (bubbles)
    Over,     ///< pointer came over the node or one of its descendants (does not bubble)
    Out,      ///< pointer left the node and all its descendants (does not bubble)
    KeyDown,  ///< key down on a focused text field (bubbles)
    Change,   ///< a pupil changed a combo box, colour picker or input field (does not bubble)
    FocusIn,  ///< a node got the keyboard focus
    FocusOut, ///< a node lost the keyboard focus
};

/// Keys with a meaning of their own; printable keys are Key::Character.
enum class Key {
    Other,
    Character,
    Back,      ///< the device's back key (Escape on a desktop)
    Menu,      ///< the device's menu key
    Search,    ///< the device's search key
    Enter,
    Tab,
    Escape,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F11,       ///< the fullscreen key (the window's own)
};

struct Event {
    EventType type = EventType::Click;
    Node* target = nullptr;         ///< the node the event happened to
    Node* currentTarget = nullptr;  ///< the node whose listener is running
    Point stagePoint;               ///< pointer position on the stage
    Key key = Key::Other;
    std::uint32_t charCode = 0;     ///< Unicode code point of a key, 13 for Enter
    bool shift = false;             ///< Shift held with the key
    bool alt = false;               ///< Alt held with the key
    bool propagationStopped = false;
    bool defaultPrevented = false;

    void stopPropagation() { propagationStopped = true; }
    void preventDefault() { defaultPrevented = true; }
};

using Handler = std::function<void(Event&)>;

/// Listeners of one node. A listener added again under the same key
/// replaces the earlier one, so wiring a control on every entry of a
/// frame leaves it with a single handler.
class Listeners {
public:
    void add(EventType type, std::string key, Handler handler);
    void remove(EventType type, const std::string& key);
    void clear() { entries_.clear(); }
    bool has(EventType type) const;
    /// Runs every listener of `type`, over a copy so that a listener may
    /// add or remove listeners.
    void dispatch(Event& event) const;

private:
    struct Entry {
        EventType type;
        std::string key;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace stage
