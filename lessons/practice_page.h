// A practice page: questions, and their worked answers `txtRespostas`,
// which the button `btRespostas` shows and hides again. Any page of the
// lesson that has both is one; nothing is judged or counted.
#pragma once

#include <string>

#include "stage/clip.h"

namespace lessons {

class PracticePage {
public:
    explicit PracticePage(stage::Clip& lesson) : lesson_(lesson) {}

    /// Entry of any page: on a practice page the answers start hidden and
    /// the button is wired (the page's children are made afresh each time
    /// it is entered, with the button's label as the layout writes it).
    void enter();
    /// The button: shows the answers when they are hidden, else hides them.
    /// Its label says what it will do: "Ver as respostas" becomes
    /// "Esconder as respostas" while they are shown, and back.
    void btRespostas_F();

    bool onPracticePage() const;

private:
    void showAnswers(bool shown);

    stage::Clip& lesson_;
    std::string showLabel_, hideLabel_;
};

}  // namespace lessons
