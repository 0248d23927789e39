// One ticked option: buttons `assinalaBT1` to `assinalaBT4`, each with its
// tick `assinala01` to `assinala04`; at most one tick is shown.
#pragma once

#include <string>

#include "level3/answer_kind.h"

namespace stage {
class Node;
}

namespace level3 {

class TickedOption : public AnswerKind {
public:
    TickedOption(stage::Clip& set, const Question& question) : set_(set), question_(question) {}

    void prepare() override;
    bool isRight() const override;
    void showVerdict(bool right) override;
    void hideWrongMark() override;
    void again() override;
    void closePanel() override;

    /// A click on option k: its tick shown, every other hidden.
    void assinalaBT_F(int k);

private:
    stage::Node& tick(int k) const;
    void showOnlyTick(int k);

    stage::Clip& set_;
    const Question& question_;
};

}  // namespace level3
