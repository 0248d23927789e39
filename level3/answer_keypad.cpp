/*
 * Connects the set's keypad clip to the two fields of the answer box. setUp builds the key
 * handling and wires the fields; a click on a field then goes through selectField, which records
 * the choice that selectedField reads when a key needs its target. Hiding or closing the keypad
 * leaves that choice in place.
 */
#include "level3/answer_keypad.h"

#include "common/answer_box_keys.h"
#include "stage/clip.h"
#include "stage/text_field.h"

namespace level3 {

using stage::EventType;

stage::Clip& AnswerKeypad::keypadClip() const { return set_.get<stage::Clip>("tecladoVirtual"); }

stage::Clip& AnswerKeypad::answerBox() const { return set_.get<stage::Clip>("tipoFracao"); }

// Must run before keys can type. Assigning the new keypad destroys the one from the last entry.
void AnswerKeypad::setUp() {
    // The keypad clip is made afresh on every entry, so its keys are wired afresh.
    keypad_ = std::make_unique<common::Keypad>(keypadClip(), common::Keypad::digitsAnd({{"btn41", ";"}}),
                                               [this] { return selectedField(); }, set_.visit());
    // Passed as a function because the question shown can change while this keypad stays in use.
    keypad_->typeAs(",", ";", answersWithList_);
    auto& keys = keypadClip();
    keys.get<stage::Node>("btn91").hide();
    keys.get<stage::Node>("bt_close_tv").on(EventType::Click, [this](stage::Event&) { bt_close_tv_F(); },
                                            "bt_close_tv_F");
    auto& box = answerBox();
    box.get<stage::Node>("marcadorN").hide();
    box.get<stage::Node>("marcadorD").hide();
    box.get<stage::Node>("numtxt").on(EventType::Click, [this](stage::Event&) { numtxt_F(); }, "numtxt_F");
    box.get<stage::Node>("dentxt").on(EventType::Click, [this](stage::Event&) { dentxt_F(); }, "dentxt_F");
    for (const char* field : {"numtxt", "dentxt"}) common::answerBoxKeys(box.get<stage::Node>(field), validateButton_);
}

// One marker is shown and the other hidden in the same step, so the marked field is the one typed
// into. The errado mark of an earlier answer goes too.
void AnswerKeypad::selectField(int box, const char* shownMarker, const char* hiddenMarker) {
    placeValidate_();
    keypadClip().show();
    globalBoxText_ = box;
    auto& answer = answerBox();
    answer.get<stage::Node>(shownMarker).show();
    answer.get<stage::Node>(hiddenMarker).hide();
    answer.get<stage::Node>("errado").hide();
}

void AnswerKeypad::numtxt_F() { selectField(1, "marcadorN", "marcadorD"); }

void AnswerKeypad::dentxt_F() { selectField(2, "marcadorD", "marcadorN"); }

// Null until a field has been touched, as the selector starts at 0.
stage::TextField* AnswerKeypad::selectedField() const {
    switch (globalBoxText_) {
        case 1: return &answerBox().get<stage::TextField>("numtxt");
        case 2: return &answerBox().get<stage::TextField>("dentxt");
        default: return nullptr;
    }
}

// Does nothing before the first setUp, when there is no keypad yet.
void AnswerKeypad::buttonAction(const std::string& key) {
    if (keypad_) keypad_->buttonAction(key);
}

void AnswerKeypad::bt_close_tv_F() {
    placeValidate_();
    close();
}

void AnswerKeypad::hide() { keypadClip().hide(); }

// Unlike hide, this clears the markers too, but the selector keeps its value, so selectedField
// still finds the last field.
void AnswerKeypad::close() {
    auto& box = answerBox();
    box.get<stage::Node>("marcadorN").hide();
    box.get<stage::Node>("marcadorD").hide();
    hide();
}

}  // namespace level3
