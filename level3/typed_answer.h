// A typed answer: the numerator field `numtxt` of the answer box
// `tipoFracao`, filled with the set's keypad and compared character for
// character with the question's accepted texts.
#pragma once

#include "level3/answer_kind.h"

namespace stage {
class TextField;
}

namespace level3 {

class TypedAnswer : public AnswerKind {
public:
    TypedAnswer(stage::Clip& set, const Question& question) : set_(set), question_(question) {}

    void prepare() override;
    bool isRight() const override;
    void showVerdict(bool right) override;
    void hideWrongMark() override;
    void again() override;
    void closePanel() override;

private:
    stage::Clip& answerBox() const;
    stage::TextField& field() const;

    stage::Clip& set_;
    const Question& question_;
};

}  // namespace level3
