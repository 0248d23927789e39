// The set of thirty questions (class nivel3MC). Frame 1 is the entry,
// frame 2 sets the shared controls up, frames 3 to 32 show questions 1 to
// 30. Every showing starts its question afresh; the first validation of a
// question sets its flag in the shell and reports to the score, once.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/peers.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "level3/again_step.h"
#include "level3/answer_key.h"
#include "level3/answer_keypad.h"
#include "level3/answer_kind.h"
#include "stage/clip.h"

namespace level3 {

class QuestionSet : public common::Activity {
public:
    /// Where every validate button stands, and where it is put back.
    static constexpr double validateX = 266;
    static constexpr const char* alreadyAnswered = "Já resolveste esta questão.";

    QuestionSet(stage::Clip& clip, common::Services& services, common::ShellApi& shell);

    /// The hand-over has brought the set in: its validate button shown, the
    /// set started afresh on question 1.
    void enter() override;
    /// Back on the menu: the set goes back to its entry.
    void leave() override;

    /// The question on show, or 0 while on frames 1 and 2.
    int questionShown() const { return questionOnFrame(clip_.currentFrame()); }
    AnswerKind& answerOf(int n) { return *kinds_.at(std::size_t(n - 1)); }
    AnswerKeypad& keypad() { return keypad_; }

    void changeHandler();
    void trocarimg_F();
    void eyeSol_F();
    void validar_F(int n);
    void closePR_F(int n);
    void colocaValida();
    void icolocaValida();

private:
    void entry();
    void setUp();
    void show(int n);
    void reportFirstAnswer(const Question& q, bool right);

    template <class T = stage::Node>
    T& get(std::string_view name) {
        return clip_.get<T>(name);
    }

    stage::Clip& clip_;
    common::Services& services_;
    common::ShellApi& shell_;
    std::array<std::unique_ptr<AnswerKind>, questionCount> kinds_;
    AnswerKeypad keypad_;
    AgainStep again_;
};

}  // namespace level3
