#include "lessons/answer_checks.h"

#include "common/answer_box_keys.h"
#include "lessons/accepted_answers.h"
#include "lessons/controls.h"
#include "stage/text_field.h"

namespace lessons {

using stage::EventType;

stage::TextField& AnswerChecks::numtxt() const { return box().get<stage::TextField>("numtxt"); }

void AnswerChecks::wire() {
    if (keypad_) return;
    // The keypad types only into the box, and only while the selector names it.
    keypad_ = std::make_unique<common::Keypad>(
        keypadClip(), common::Keypad::digitsAnd({{"btn41", ";"}, {"btn91", ","}}),
        [this]() -> stage::TextField* { return globalBoxText_ == answerBox ? &numtxt() : nullptr; }, lesson_.visit());
    // The lessons' lists are joined by ",": a keyboard's ";" is written so.
    keypad_->typeAs(";", ",");
    // Closing also takes the marker off the box: replaces the keypad's own close.
    keypadClip().get<stage::Node>("bt_close_tv").on(EventType::Click, [this](stage::Event&) { bt_close_tv_F(); },
                                                    "bt_close_tv_F");
    numtxt().on(EventType::Click, [this](stage::Event&) { numtxt_F2(); }, "numtxt_F2");
    // The lesson goes on to the page that judges the answer: Enter does as its forward button.
    common::answerBoxKeys(numtxt(), [this] { return &lesson_.get<stage::Node>("av"); });
}

void AnswerChecks::numtxt_F2() {
    keypadClip().show();
    globalBoxText_ = answerBox;
    setShown(box(), "marcadorN", true);
}

void AnswerChecks::bt_close_tv_F() {
    keypadClip().hide();
    setShown(box(), "marcadorN", false);
}

void AnswerChecks::buttonAction(const std::string& key) {
    if (keypad_) keypad_->buttonAction(key);
}

void AnswerChecks::close(bool alsoMarker) {
    keypadClip().hide();
    box().hide();
    if (alsoMarker) setShown(box(), "marcadorN", false);
}

void AnswerChecks::place(const char* boxAnchor, const char* keypadAnchor) {
    if (lesson_.hasAnchor(boxAnchor)) {
        auto at = lesson_.anchor(boxAnchor);
        box().setPosition(at.x, at.y);
    }
    if (lesson_.hasAnchor(keypadAnchor)) {
        auto at = lesson_.anchor(keypadAnchor);
        keypadClip().setPosition(at.x, at.y);
    }
}

void AnswerChecks::setUpQuestion(Placement placement) {
    box().show();
    if (placement == Placement::Page38)
        place("caixaPagina38", "tecladoPagina38");
    else
        place("caixaPaginas47e50", "tecladoPaginas47e50");
    globalBoxText_ = answerBox;
    numtxt().setText("");
    numtxt().show();
}

void AnswerChecks::judge(int page) {
    setShown(lesson_, "certo", false);
    keypadClip().hide();
    numtxt().hide();
    setShown(box(), "marcadorN", false);
    // Hidden, not emptied: the box keeps its text until a question page is entered.
    if (isAccepted(page, numtxt().text())) setShown(lesson_, "certo", true);
}

}  // namespace lessons
