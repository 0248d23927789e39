// How a question is answered. Each kind works on its controls on the frame
// shown: it resets them when the question is shown, judges them when the
// pupil validates, and puts them right in the again step and when the
// solution panel closes.
#pragma once

#include <memory>

#include "level3/answer_key.h"

namespace stage {
class Clip;
}

namespace level3 {

class AnswerKind {
public:
    virtual ~AnswerKind() = default;

    /// The question is shown: nothing typed, ticked or marked, no mark of
    /// its own shown; its input handlers wired.
    virtual void prepare() = 0;
    virtual bool isRight() const = 0;
    /// Right: the right mark shown and the wrong one hidden; wrong: the reverse.
    virtual void showVerdict(bool right) = 0;
    virtual void hideWrongMark() = 0;
    /// 2.5 seconds after a wrong answer.
    virtual void again() = 0;
    /// The eye has opened the solution panel.
    virtual void solutionShown() {}
    /// The solution panel closes: the solution is written into the controls.
    virtual void closePanel() = 0;
};

/// The kind the question's row of the key names, working on the set's clip.
std::unique_ptr<AnswerKind> makeAnswerKind(stage::Clip& set, const Question& question);

}  // namespace level3
