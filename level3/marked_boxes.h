// Marked boxes: box buttons that toggle their marks `marcadorS1` to
// `marcadorS7`, with a count of the marks shown and a limit beyond which a
// new mark is refused.
#pragma once

#include "level3/answer_kind.h"

namespace stage {
class Node;
}

namespace level3 {

class MarkedBoxes : public AnswerKind {
public:
    MarkedBoxes(stage::Clip& set, const Question& question) : set_(set), question_(question) {}

    void prepare() override;
    bool isRight() const override;
    void showVerdict(bool right) override;
    void hideWrongMark() override;
    void again() override;
    void solutionShown() override;
    void closePanel() override;

    /// A click on the k-th box: its mark toggles, unless that would make
    /// one mark more than the limit.
    void box_F(int k);

private:
    stage::Node& mark(int k) const;
    int boxCount() const { return int(question_.boxes.size()); }
    bool isRightBox(int k) const;
    void showExactlyTheRightMarks();

    stage::Clip& set_;
    const Question& question_;
    int marked_ = 0;  // marks counted since the question was shown
};

}  // namespace level3
