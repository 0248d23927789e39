/*
 * Shows and hides the answers of a practice page. Entry wires the button and derives its two
 * labels, and each click then flips the answers and the label together.
 */
#include "lessons/practice_page.h"

#include "stage/text_field.h"

namespace lessons {

namespace {

constexpr std::string_view see = "Ver ";

}  // namespace

bool PracticePage::onPracticePage() const {
    return lesson_.child("btRespostas") != nullptr && lesson_.child("txtRespostas") != nullptr;
}

void PracticePage::enter() {
    if (!onPracticePage()) return;
    auto& button = lesson_.get<stage::Clip>("btRespostas");
    button.on(stage::EventType::Click, [this](stage::Event&) { btRespostas_F(); }, "btRespostas_F");
    showLabel_ = button.get<stage::TextField>("label").text();
    // The match counts at the very start of the label only; a label without that prefix keeps one
    // text for both states.
    hideLabel_ = showLabel_.rfind(see, 0) == 0 ? "Esconder " + showLabel_.substr(see.size()) : showLabel_;
    showAnswers(false);
}

void PracticePage::btRespostas_F() {
    if (onPracticePage()) showAnswers(!lesson_.get<stage::Node>("txtRespostas").visible());
}

void PracticePage::showAnswers(bool shown) {
    lesson_.get<stage::Node>("txtRespostas").setVisible(shown);
    lesson_.get<stage::Clip>("btRespostas").get<stage::TextField>("label").setText(shown ? hideLabel_ : showLabel_);
}

}  // namespace lessons
