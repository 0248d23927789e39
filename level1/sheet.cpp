#include "level1/sheet.h"

#include "common/look.h"
#include "level1/exercise01.h"
#include "level1/exercise_pending.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

void CheckCycle::reset() {
    sheet_.switchOn(check_, true);
    sheet_.switchOn(correct_, false);
    attempts_ = 0;
}

void CheckCycle::countCheck() {
    if (++attempts_ > 2) sheet_.switchOn(correct_, true);
}

void CheckCycle::end() {
    sheet_.switchOn(check_, false);
    sheet_.switchOn(correct_, false);
}

Sheet::Sheet(stage::Clip& clip, common::Services& services, common::ShellApi& shell)
    : clip_(clip), services_(services), shell_(shell) {
    exercises_[1] = std::make_unique<Exercise01>(*this);
    for (int k = 2; k <= exercises; ++k) exercises_[std::size_t(k)] = makePendingExercise(*this, k);
    for (int k = 1; k <= exercises; ++k) clip_.setFrameScript(k, [this, k] { enter(k); });
}

void Sheet::enter(int frame) {
    clip_.stop();
    if (frame == 1)
        get("trocarimg").on(EventType::Click, [this](stage::Event&) { trocarimg_F(); }, "trocarimg_F");
    auto& exercise = *exercises_[std::size_t(frame)];
    exercise.wire();
    exercise.generate();
}

void Sheet::trocarimg_F() {
    int k = randomNumber(1, exercises);
    if (k != clip_.currentFrame()) clip_.gotoAndStop(k);
    else exercises_[std::size_t(k)]->generate();
}

void Sheet::switchOn(std::string_view name, bool on) { common::switchOn(get(name), on); }

void Sheet::difficulty(bool hard) {
    get("bola1Dificuldade1").setAlpha(1);
    get("bola1Dificuldade2").setAlpha(hard ? 1 : 0.3);
}

void Sheet::resetBoxes(const std::vector<AnswerBox>& boxes) {
    shell_.keypad().hide();
    for (const auto& b : boxes) {
        auto& box = get<stage::TextField>(b.box);
        box.setText("");
        box.setMouseEnabled(true);
        get(b.marker).hide();
    }
}

void Sheet::wireBoxes(const std::vector<AnswerBox>& boxes) {
    for (const auto& b : boxes) {
        get(b.box).on(EventType::Click, [this, b](stage::Event&) {
            auto& keypad = shell_.keypad();
            keypad.show();
            keypad.setY(422);
            shell_.setGlobalBoxText(b.selector);
            get(b.marker).show();
        }, b.box + "_F");
    }
}

void Sheet::correctBoxes(const std::vector<AnswerBox>& boxes, const std::vector<std::string>& answers) {
    shell_.keypad().hide();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto& box = get<stage::TextField>(boxes[i].box);
        if (i < answers.size()) box.setText(answers[i]);
        box.setMouseEnabled(false);
    }
}

}  // namespace level1
