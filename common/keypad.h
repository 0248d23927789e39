// An on-screen keypad: value keys that append their text to an answer box,
// a delete key and a close button. Level 1 (on the shell's keypad clip),
// level 3 and the lessons each own one, with their own keys and their own
// routing to the boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/visit.h"

namespace stage {
class Clip;
class TextField;
}  // namespace stage

namespace common {

/// The box text after one key: the key's text appended, or for "del" the
/// last character removed and then a trailing "e" as well.
std::string applyKey(const std::string& text, const std::string& key);

struct KeypadKey {
    std::string clip;  ///< instance name of the key clip, e.g. "btn7"
    std::string text;  ///< what it types
};

class Keypad {
public:
    /// Finds the box the selector names on the frame shown, or null.
    using Router = std::function<stage::TextField*()>;

    /// Sets the keypad up: hidden; each value key shows its text in its
    /// label `nameE` (deaf to the pointer) and types it on a pointer press;
    /// `btback` deletes; `bt_close_tv` hides the keypad. The keys act only
    /// during `owner`, the visit of the behaviour that keeps this keypad
    /// (the keypad clip may belong to another clip and outlive it).
    ///
    /// While the keypad is shown, the physical keyboard types through it as
    /// well: a typed character that one of its keys carries acts as that
    /// key, Backspace as `btback`, so a box holds the same text whichever
    /// keys typed it. Any other character is ignored, but those `typeAs`
    /// reads as a key.
    Keypad(stage::Clip& keypad, std::vector<KeypadKey> keys, Router router, const stage::Visit& owner);

    /// While `when` holds (always, without it), a typed `typed` acts as the
    /// key that carries `key`: a keyboard's other list separator, written as
    /// the one this keypad's answers use. It takes the place of a key of
    /// its own that carries `typed`.
    void typeAs(std::string typed, std::string key, std::function<bool()> when = {});

    /// Applies a key's text, or "del", to the box the router finds.
    void buttonAction(const std::string& key);
    void bt_close_tv_F();

    stage::Clip& clip() { return keypad_; }

    /// The keys of the shell's keypad: "0" to "9" and ",".
    static std::vector<KeypadKey> digitsAnd(const std::vector<KeypadKey>& extra);

private:
    void listenToTheKeyboard(const stage::Visit& owner);
    /// Each character of typed text that a key carries, as that key.
    void typed(const std::string& utf8);

    struct TypedAs {
        std::string typed, key;
        std::function<bool()> when;
    };
    /// The key text a typed character stands for.
    std::string_view keyFor(std::string_view character) const;

    stage::Clip& keypad_;
    std::vector<KeypadKey> keys_;
    std::vector<TypedAs> typedAs_;
    Router router_;
};

}  // namespace common
