// The level-1 sheet (class questaoN1): eleven exercise types, one per
// frame. Entering frame k wires its controls and generates exercise k; the
// new-exercise button draws the next type at random.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/keypad.h"
#include "common/peers.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "stage/clip.h"
#include "stage/stage.h"
#include "wire/answer_items.h"

namespace level1 {

class Sheet;

/// One exercise type: its frame's wiring and its generator.
class Exercise {
public:
    virtual ~Exercise() = default;
    /// Connects the frame's controls (on every entry; handlers are keyed).
    virtual void wire() = 0;
    /// Generates a new exercise and resets the frame's controls.
    virtual void generate() = 0;
};

/// The check / correct cycle of an exercise with a check button.
class CheckCycle {
public:
    CheckCycle(Sheet& sheet, std::string check, std::string correct)
        : sheet_(sheet), check_(std::move(check)), correct_(std::move(correct)) {}

    /// At generation: check on, correct off, no attempts.
    void reset();
    /// A press of check: one more attempt; from the third on, correct on.
    void countCheck();
    /// Right, or corrected: both buttons off.
    void end();
    int attempts() const { return attempts_; }

private:
    Sheet& sheet_;
    std::string check_, correct_;
    int attempts_ = 0;
};

/// An answer box typed with the shell's keypad clip, with its marker.
struct AnswerBox {
    std::string box;
    int selector;
    std::string marker;
    std::string check;  ///< the exercise's check button, which Enter in the box clicks
};

/// The answer boxes of exercise k (3, 4, 5 and 11 have some), with the
/// box selector value of each.
std::vector<AnswerBox> answerBoxesOf(int exercise);

class Sheet : public common::Activity {
public:
    static constexpr int exercises = 11;
    static_assert(exercises == wire::level1Exercises, "every exercise type is an item of the platform's reports");

    Sheet(stage::Clip& clip, common::Services& services, common::ShellApi& shell);

    stage::Clip& clip() { return clip_; }
    common::Services& services() { return services_; }

    /// The hand-over has brought the sheet in: level "1", exercise 1.
    void enter() override;
    /// Back on the menu: the keypad put away.
    void leave() override;
    stage::Stage& stage() { return *clip_.stage(); }
    int randomNumber(int min, int max) { return services_.random.number(min, max); }

    template <class T = stage::Node>
    T& get(std::string_view name) {
        return clip_.get<T>(name);
    }
    /// Switched on (opacity 1, taking the pointer) or off (0.3, deaf).
    void switchOn(std::string_view name, bool on);
    void setText(std::string_view field, std::string text);
    const std::string& textOf(std::string_view field);
    void show(std::string_view name, bool shown) { get(name).setVisible(shown); }
    /// The keyboard's focus is on the control `name` of the frame shown.
    bool hasFocus(std::string_view name);
    /// The keyboard's focus to the control `name`, when the frame has it.
    void focusOn(std::string_view name);
    /// The difficulty marker: ball 1 lit, ball 2 lit for a hard item.
    void difficulty(bool hard);
    /// Tells the shell's score about a verdict on the exercise shown, which
    /// names the item answered (its type).
    void report(bool right) { shell_.reportAnswer(wire::level1Exercise(shown_), right); }

    /// At generation: the keypad hidden, the boxes empty and answering
    /// clicks, their markers hidden.
    void resetBoxes(const std::vector<AnswerBox>& boxes);
    /// A click on a box opens the keypad for it and shows its marker.
    void wireBoxes(const std::vector<AnswerBox>& boxes);
    /// The correction: the keypad hidden, the answers written, the boxes deaf.
    void correctBoxes(const std::vector<AnswerBox>& boxes, const std::vector<std::string>& answers);

    /// The box the keypad types into (`globalBoxText`), by its selector
    /// value; none until a box has been touched.
    std::optional<int> globalBoxText() const { return globalBoxText_; }

    /// New exercise: the next type at random.
    void trocarimg_F();
    /// The exercise chosen by the pupil: a fresh one of that type.
    void escolheTipo_F();
    /// Exercise type k (1 to 11).
    Exercise& exercise(int k) { return *exercises_.at(std::size_t(k)); }

private:
    /// Frame k's set-up: exercise k wired and generated.
    void showExercise(int frame);
    /// The keypad, wired to the boxes on first use (the shell's keypad clip
    /// is made after the sheet).
    common::Keypad& keypad();
    /// The box the selector names, when it is on the frame shown.
    stage::TextField* selectedBox();

    stage::Clip& clip_;
    common::Services& services_;
    common::ShellApi& shell_;
    std::unique_ptr<common::Keypad> keypad_;
    std::optional<int> globalBoxText_;
    int shown_ = 1;  ///< the exercise type on the frame shown
    std::array<std::unique_ptr<Exercise>, exercises + 1> exercises_;  // [1] … [11]
};

}  // namespace level1
