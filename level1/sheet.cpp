/*
 * Drives the clip as a set of frames, one per exercise. The constructor gives each frame a script
 * that calls showExercise, which clears what the last exercise left, then wires the new one and
 * generates it. The new-exercise button and the chooser both move by changing frame, or call
 * generate directly when the type wanted is already shown. Typing goes through one keypad, which
 * asks selectedBox for its target, so the selector stored by a click on a box links the box
 * helpers to the keypad.
 */
#include "level1/sheet.h"

#include "common/answer_box_keys.h"
#include "common/look.h"
#include "level1/birth_year.h"
#include "level1/colour_tape.h"
#include "level1/diagram.h"
#include "level1/divisor_labels.h"
#include "level1/divisor_lists.h"
#include "level1/exercise01.h"
#include "level1/goal_game.h"
#include "level1/odd_multiple.h"
#include "level1/worm_number.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

// Each generate must come through here, or an exercise starts with the attempts of the last one
// and with both buttons off after end().
void CheckCycle::reset() {
    sheet_.switchOn(check_, true);
    sheet_.switchOn(correct_, false);
    attempts_ = 0;
}

// The count goes up before the test: presses 1 and 2 leave the correction off, and press 3 makes 3
// > 2 and switches it on.
void CheckCycle::countCheck() {
    if (++attempts_ > 2) sheet_.switchOn(correct_, true);
}

// The focus is read before the buttons go off and moved after, so whatever switching off does to
// it cannot change the decision.
void CheckCycle::end() {
    // A pupil on the keys who checked or corrected goes on to a new exercise.
    const bool keys = sheet_.hasFocus(check_) || sheet_.hasFocus(correct_);
    sheet_.switchOn(check_, false);
    sheet_.switchOn(correct_, false);
    if (keys) sheet_.focusOn("trocarimg");
}

// Slot 0 stays null so that the index is the frame number; exercise types therefore start at 1.
// The exercises receive the sheet while it is still being built, so their constructors may keep
// the reference but not rely on the other slots. The frame scripts capture this and are valid only
// as long as the sheet lives.
Sheet::Sheet(stage::Clip& clip, common::Services& services, common::ShellApi& shell)
    : clip_(clip), services_(services), shell_(shell) {
    exercises_[1] = std::make_unique<Exercise01>(*this);
    exercises_[2] = std::make_unique<Exercise02>(*this);
    exercises_[3] = std::make_unique<Exercise03>(*this);
    exercises_[4] = std::make_unique<Exercise04>(*this);
    exercises_[5] = std::make_unique<Exercise05>(*this);
    exercises_[6] = std::make_unique<Exercise06>(*this);
    exercises_[7] = std::make_unique<Exercise07>(*this);
    exercises_[8] = std::make_unique<DiagramExercise>(*this, DiagramKind::Divisors);
    exercises_[9] = std::make_unique<DiagramExercise>(*this, DiagramKind::Multiples);
    exercises_[10] = std::make_unique<Exercise10>(*this);
    exercises_[11] = std::make_unique<Exercise11>(*this);
    for (int k = 1; k <= exercises; ++k) clip_.setFrameScript(k, [this, k] { showExercise(k); });
}

// Selector values must differ across all the exercises, because selectedBox searches every list
// and stops at the first match.
std::vector<AnswerBox> answerBoxesOf(int exercise) {
    switch (exercise) {
        case 3: return {{"txt03", 1, "marcador", "btver3"}};
        case 4: return {{"txt04", 2, "marcador4", "btver4"}};
        case 5:
            return {{"txt051", 51, "marcador51", "btver5"},
                    {"txt052", 52, "marcador52", "btver5"},
                    {"txt053", 53, "marcador53", "btver5"},
                    {"txt054", 54, "marcador54", "btver5"}};
        case 11: return {{"txt11", 11, "marcador11", "btver11"}};
        default: return {};
    }
}

void Sheet::enter() {
    keypad();
    get<stage::TextField>("lvlIndicator").setText("1");
    clip_.gotoAndStop(1);
}

void Sheet::leave() { shell_.keypad().hide(); }

// The target box is passed as a function, so a new selection takes effect without building the
// keypad again.
common::Keypad& Sheet::keypad() {
    if (!keypad_)
        keypad_ = std::make_unique<common::Keypad>(shell_.keypad(), common::Keypad::digitsAnd({{"btnv", ","}}),
                                                   [this] { return selectedBox(); }, clip_.visit());
    return *keypad_;
}

// The selection outlives a change of exercise. With 52 stored, the search stops at txt052; on a
// frame without that box the result is null, so an old selection reaches no other box.
stage::TextField* Sheet::selectedBox() {
    if (!globalBoxText_) return nullptr;
    for (int k = 1; k <= exercises; ++k)
        for (const auto& b : answerBoxesOf(k))
            // Only a box on the frame shown is found.
            if (b.selector == *globalBoxText_) return clip_.find<stage::TextField>(b.box);
    return nullptr;
}

void Sheet::showExercise(int frame) {
    clip_.stop();
    // The statement field stays from frame to frame; only exercises 2 to 7
    // write one, so no other frame may show the last one.
    setText("enunciadoTXT", "");
    // The two shared controls get their handlers here only, so frame 1 has to be shown before any
    // other; enter() sees to that.
    if (frame == 1) {
        get("trocarimg").on(EventType::Click, [this](stage::Event&) { trocarimg_F(); }, "trocarimg_F");
        get("escolheTipo").on(EventType::Change, [this](stage::Event&) { escolheTipo_F(); }, "escolheTipo_F");
    }
    // The chooser always offers the choice again.
    get<stage::ComboBox>("escolheTipo").setSelectedIndex(0);
    // The keypad belongs to the boxes of the exercise it was opened for: no
    // other exercise finds it still open over its own controls.
    if (keypad_) keypad_->clip().hide();
    // Set before the exercise runs, since report() names the answered item from it. Wiring comes
    // before generating, so the controls are connected when the new exercise appears.
    shown_ = frame;
    auto& exercise = *exercises_[std::size_t(frame)];
    exercise.wire();
    exercise.generate();
}

// The type shown can be drawn again. In that case there is no frame change to run showExercise, so
// generate is called alone, and each generate must reset its own controls without counting on the
// clearing done there.
void Sheet::trocarimg_F() {
    const bool keys = hasFocus("trocarimg");
    int k = randomNumber(1, exercises);
    if (k != clip_.currentFrame()) clip_.gotoAndStop(k);
    else exercises_[std::size_t(k)]->generate();
    // On the keys, the new exercise's first control.
    if (keys)
        if (stage::Stage* stage = clip_.stage()) stage->input().focusFirstIn(clip_);
}

void Sheet::escolheTipo_F() {
    auto& chooser = get<stage::ComboBox>("escolheTipo");
    const int k = chooser.selectedIndex();
    // Entry 0 is the chooser's resting entry and asks for nothing; the other entries match the
    // frame numbers, so 4 leads to frame 4.
    if (k < 1 || k > exercises) return;
    if (k != clip_.currentFrame()) clip_.gotoAndStop(k);
    else exercises_[std::size_t(k)]->generate();
    // Needed when the type is already on show, as showExercise has not run to put the chooser
    // back; the same type can then be picked once more.
    chooser.setSelectedIndex(0);
}

// False also when the clip has no stage or the frame has no such control, so callers need no check
// of their own.
bool Sheet::hasFocus(std::string_view name) {
    stage::Stage* stage = clip_.stage();
    stage::Node* node = clip_.find<stage::Node>(name);
    return stage && node && stage->input().focus() == node;
}

void Sheet::focusOn(std::string_view name) {
    if (stage::Stage* stage = clip_.stage())
        if (stage::Node* node = clip_.find<stage::Node>(name)) stage->input().setFocus(node);
}

void Sheet::switchOn(std::string_view name, bool on) { common::switchOn(get(name), on); }

void Sheet::setText(std::string_view field, std::string text) { get<stage::TextField>(field).setText(std::move(text)); }

const std::string& Sheet::textOf(std::string_view field) { return get<stage::TextField>(field).text(); }

void Sheet::difficulty(bool hard) {
    get("bola1Dificuldade1").setAlpha(1);
    get("bola1Dificuldade2").setAlpha(hard ? 1 : 0.3);
}

// Undoes correctBoxes, which leaves the boxes deaf; without it a corrected exercise could not be
// answered by clicking after a new one is generated.
void Sheet::resetBoxes(const std::vector<AnswerBox>& boxes) {
    keypad().clip().hide();
    for (const auto& b : boxes) {
        auto& box = get<stage::TextField>(b.box);
        box.setText("");
        box.setMouseEnabled(true);
        get(b.marker).hide();
    }
}

// The handlers copy the box description, because the list passed in may be a temporary that is
// gone by the time of the click. The check button is likewise looked up when needed, not at
// wiring.
void Sheet::wireBoxes(const std::vector<AnswerBox>& boxes) {
    for (const auto& b : boxes) {
        get(b.box).on(EventType::Click, [this, b](stage::Event&) {
            auto& pad = keypad().clip();
            pad.show();
            pad.setY(422);
            globalBoxText_ = b.selector;
            get(b.marker).show();
        }, b.box + "_F");
        common::answerBoxKeys(get(b.box), [this, check = b.check] { return &get(check); });
    }
}

void Sheet::correctBoxes(const std::vector<AnswerBox>& boxes, const std::vector<std::string>& answers) {
    keypad().clip().hide();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto& box = get<stage::TextField>(boxes[i].box);
        // Answers pair with boxes by position. With four boxes and three answers, the fourth keeps
        // what was typed but still goes deaf.
        if (i < answers.size()) box.setText(answers[i]);
        box.setMouseEnabled(false);
    }
}

}  // namespace level1
