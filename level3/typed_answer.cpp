/*
 * Runs a question answered by text in the numerator field of the fraction box. The field's text is
 * itself the answer: isRight compares it, closePanel overwrites it, and again empties it only
 * where the question asks for that. The marks are looked up inside the box, not in the set.
 */
#include "level3/typed_answer.h"

#include <algorithm>

#include "level3/marks.h"
#include "stage/clip.h"
#include "stage/text_field.h"

namespace level3 {

stage::Clip& TypedAnswer::answerBox() const { return set_.get<stage::Clip>("tipoFracao"); }

stage::TextField& TypedAnswer::field() const { return answerBox().get<stage::TextField>("numtxt"); }

void TypedAnswer::prepare() {
    auto& box = answerBox();
    box.show();
    // A fraction box of which only the numerator is used.
    auto& numerator = field();
    numerator.show();
    numerator.setText("");
    for (const char* unused : {"dentxt", "tracoF", "marcadorN", "marcadorD"}) box.get<stage::Node>(unused).hide();
    hideMarks(box);
}

bool TypedAnswer::isRight() const {
    // The match is exact: a stray space makes an answer wrong unless that spelling is listed.
    const std::string& typed = field().text();
    return std::find(question_.accepted.begin(), question_.accepted.end(), typed) != question_.accepted.end();
}

void TypedAnswer::showVerdict(bool right) { level3::showVerdict(answerBox(), right); }

void TypedAnswer::hideWrongMark() { level3::hideWrongMark(answerBox()); }

void TypedAnswer::again() {
    hideWrongMark();
    if (question_.againClears) field().setText("");
}

void TypedAnswer::closePanel() { field().setText(question_.panelWrites); }

}  // namespace level3
