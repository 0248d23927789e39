// The lesson navigator, behaviour of the clip `recorda`: the page on show
// and its entry actions, forward and back, the three views of page 1, the
// section jumps, the page number and the return to the main menu; the typed
// checks and the practice pages act on the pages they stand on.
#pragma once

#include "common/peers.h"
#include "common/shell_api.h"
#include "lessons/answer_checks.h"
#include "lessons/lesson_topics.h"
#include "lessons/practice_page.h"
#include "stage/clip.h"

namespace lessons {

class Navigator : public LessonTopics, public common::Activity {
public:
    Navigator(stage::Clip& lesson, common::ShellApi& shell);

    /// The lessons reopen where the pupil left them: the shell's slide-in
    /// and return are all a hand-over does, so these have nothing to do.
    void enter() override {}
    void leave() override {}

    void avF();
    void reF();
    void quadroResumoVBTF();
    void avancarResumoF();
    /// The section buttons bp1 to bp8 (`bt_F1` to `bt_F8`), section from 1.
    void bt_F(int section);

    void goToTopic(std::string_view label, bool playing) override;

    AnswerChecks& checks() { return checks_; }
    PracticePage& practice() { return practice_; }
    int page() const { return lesson_.currentFrame(); }

private:
    void enterPage(int page);
    void wire();
    void show(std::string_view name) const;
    void hide(std::string_view name) const;

    stage::Clip& lesson_;
    common::ShellApi& shell_;
    AnswerChecks checks_;
    PracticePage practice_;
    bool wired_ = false;
};

}  // namespace lessons
