/*
 * Supplies the answer boxes of each exercise and a basic exercise that only wires and empties
 * them, clears the statement and resets the check cycle.
 */
#include "level1/exercise_pending.h"

#include <optional>

#include "stage/text_field.h"

namespace level1 {

// Exercises 4 and 5 take their boxes from here too, and exercise 5 matches its answers to them by
// position, so the order matters. Numbers without a case get an empty list.
std::vector<AnswerBox> answerBoxesOf(int exercise) {
    switch (exercise) {
        case 3: return {{"txt03", 1, "marcador"}};
        case 4: return {{"txt04", 2, "marcador4"}};
        case 5:
            return {{"txt051", 51, "marcador51"},
                    {"txt052", 52, "marcador52"},
                    {"txt053", 53, "marcador53"},
                    {"txt054", 54, "marcador54"}};
        case 11: return {{"txt11", 11, "marcador11"}};
        default: return {};
    }
}

namespace {

class PendingExercise : public Exercise {
public:
    PendingExercise(Sheet& sheet, int exercise) : sheet_(sheet), exercise_(exercise), boxes_(answerBoxesOf(exercise)) {
        // Exercise 6 gets no check cycle, so cycle_ stays empty and generate has to test it before
        // the reset.
        if (exercise != 6)
            cycle_.emplace(sheet, "btver" + std::to_string(exercise), "btcor" + std::to_string(exercise));
    }

    void wire() override { sheet_.wireBoxes(boxes_); }

    void generate() override {
        sheet_.difficulty(exercise_ == 3 || exercise_ == 5 || exercise_ == 11);
        if (cycle_) cycle_->reset();
        if (exercise_ >= 2 && exercise_ <= 7) sheet_.get<stage::TextField>("enunciadoTXT").setText("");
        if (!boxes_.empty()) sheet_.resetBoxes(boxes_);
    }

private:
    Sheet& sheet_;
    int exercise_;
    std::vector<AnswerBox> boxes_;
    std::optional<CheckCycle> cycle_;
};

}  // namespace

// The exercise keeps a reference to the sheet, which must therefore outlive it.
std::unique_ptr<Exercise> makePendingExercise(Sheet& sheet, int exercise) {
    return std::make_unique<PendingExercise>(sheet, exercise);
}

}  // namespace level1
