/*
 * Turns presses on key clips and typing on the physical keyboard into edits of one answer box.
 * Both paths end in buttonAction, which asks the router for the box and sets its text to what
 * applyKey returns. Handlers are bound to the owner's visit, because the clip they hang on can
 * outlive this object.
 */
#include "common/keypad.h"

#include "stage/clip.h"
#include "stage/stage.h"
#include "stage/text_field.h"
#include "utf8/utf8.h"

namespace common {

std::string applyKey(const std::string& text, const std::string& key) {
    if (key != "del") return text + key;
    std::string t(utf8::dropLast(text));
    // An "e" left at the end goes with the character after it: "12e3" becomes "12", not "12e".
    if (!t.empty() && t.back() == 'e') t.pop_back();
    return t;
}

std::vector<KeypadKey> Keypad::digitsAnd(const std::vector<KeypadKey>& extra) {
    std::vector<KeypadKey> keys;
    for (int d = 0; d <= 9; ++d) keys.push_back({"btn" + std::to_string(d), std::to_string(d)});
    keys.insert(keys.end(), extra.begin(), extra.end());
    return keys;
}

Keypad::Keypad(stage::Clip& keypad, std::vector<KeypadKey> keys, Router router, const stage::Visit& owner)
    : keypad_(keypad), keys_(std::move(keys)), router_(std::move(router)) {
    keypad_.hide();
    for (const auto& key : keys_) {
        auto& clip = keypad_.get<stage::Node>(key.clip);
        // A key clip that is no stage::Clip gets no label text but still types.
        if (auto* keyClip = dynamic_cast<stage::Clip*>(&clip)) {
            auto& label = keyClip->get<stage::TextField>("nameE");
            label.setMouseEnabled(false);
            label.setText(key.text);
        }
        clip.setHandCursor(true);
        // Reached by the arrows from the box it types into, never by Tab.
        clip.setTabStop(stage::TabStop::Arrows);
        std::string text = key.text;
        clip.on(stage::EventType::Press, owner.bind([this, text](stage::Event&) { buttonAction(text); }), "buttonAction");
    }
    auto& back = keypad_.get<stage::Node>("btback");
    back.setHandCursor(true);
    back.setTabStop(stage::TabStop::Arrows);
    back.on(stage::EventType::Press, owner.bind([this](stage::Event&) { buttonAction("del"); }), "buttonAction");
    auto& close = keypad_.get<stage::Node>("bt_close_tv");
    close.setTabStop(stage::TabStop::Arrows);
    close.on(stage::EventType::Click, owner.bind([this](stage::Event&) { bt_close_tv_F(); }), "bt_close_tv_F");
    listenToTheKeyboard(owner);
}

void Keypad::listenToTheKeyboard(const stage::Visit& owner) {
    stage::Stage* stage = keypad_.stage();
    if (!stage) return;
    // One listener per keypad clip: a keypad made again for the same clip
    // (a fresh visit of its activity) takes the place of the last one.
    std::string key = "keypad " + keypad_.path();
    // The visit is asked first: after it ends this keypad may be gone, and `keypad_` must not be
    // touched.
    auto shown = [this, owner] { return owner.lasts() && keypad_.onStage(); };
    stage->input().onTextInput(key, shown, owner.bind([this](const std::string& utf8) { typed(utf8); }));
    stage->onKeyDown(key, owner.bind([this, shown, stage](stage::Event& e) {
        // A focused input field keeps its own Backspace.
        auto* field = stage->focus();
        // `shown()` is tested here because this listener, unlike onTextInput, is given no
        // condition of its own.
        if (e.key != stage::Key::Backspace || !shown() || (field && field->input())) return;
        buttonAction("del");
    }));
}

void Keypad::typeAs(std::string typed, std::string key, std::function<bool()> when) {
    typedAs_.push_back({std::move(typed), std::move(key), std::move(when)});
}

std::string_view Keypad::keyFor(std::string_view character) const {
    // The first entry that matches and whose condition holds wins, so the order of typeAs calls
    // counts. With none, the character stands for itself.
    for (const auto& t : typedAs_)
        if (t.typed == character && (!t.when || t.when())) return t.key;
    return character;
}

void Keypad::typed(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        // Text may hold several characters at once: each is decoded, matched and applied in turn,
        // so "1,5" acts as three keys where the keypad has them.
        auto point = utf8::decode(utf8, i);
        std::size_t length = point ? point->length : 1;  // a broken byte is skipped alone
        std::string_view character = keyFor(std::string_view(utf8.data() + i, length));
        i += length;
        for (const auto& key : keys_)
            if (key.text == character) buttonAction(key.text);
    }
}

void Keypad::buttonAction(const std::string& key) {
    // The router is asked at every key, so typing follows a change of box; with no router or no
    // box the key does nothing.
    stage::TextField* box = router_ ? router_() : nullptr;
    if (!box) return;
    box->setText(applyKey(box->text(), key));
}

void Keypad::bt_close_tv_F() { keypad_.hide(); }

}  // namespace common
