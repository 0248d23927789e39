// The set's own keypad (`tecladoVirtual`, digits and ";") and its routing
// into the answer box: touching the numerator or denominator field selects
// it (`globalBoxText` 1 or 2), opens the keypad and marks the field.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/keypad.h"

namespace stage {
class Clip;
class Node;
class TextField;
}  // namespace stage

namespace level3 {

class AnswerKeypad {
public:
    /// `placeValidate` puts the shown question's validate button back in
    /// place; `validateButton` finds it (null with no question shown), for
    /// Enter in a field; `answersWithList` tells whether the question shown
    /// is answered with a list, in which a keyboard's "," is the keypad's ";".
    AnswerKeypad(stage::Clip& set, std::function<void()> placeValidate, std::function<stage::Node*()> validateButton,
                 std::function<bool()> answersWithList)
        : set_(set),
          placeValidate_(std::move(placeValidate)),
          validateButton_(std::move(validateButton)),
          answersWithList_(std::move(answersWithList)) {}

    /// On every entry into the set: the keys labelled and wired, the keypad
    /// and the field markers hidden, the fields wired.
    void setUp();

    void numtxt_F();
    void dentxt_F();
    void buttonAction(const std::string& key);
    void bt_close_tv_F();

    /// Hides the keypad (showing a question).
    void hide();
    /// Hides the keypad and the field markers (a right answer, the eye).
    void close();

    /// 1 numerator, 2 denominator, anything else no field; kept from
    /// question to question.
    int globalBoxText() const { return globalBoxText_; }

private:
    stage::Clip& keypadClip() const;
    stage::Clip& answerBox() const;
    stage::TextField* selectedField() const;
    void selectField(int box, const char* shownMarker, const char* hiddenMarker);

    stage::Clip& set_;
    std::function<void()> placeValidate_;
    std::function<stage::Node*()> validateButton_;
    std::function<bool()> answersWithList_;
    std::unique_ptr<common::Keypad> keypad_;
    int globalBoxText_ = 0;
};

}  // namespace level3
