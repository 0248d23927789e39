/*
 * Maps a question's kind to the object that handles its answers, owned by the caller.
 */
#include "level3/answer_kind.h"

#include "level3/marked_boxes.h"
#include "level3/ticked_option.h"
#include "level3/typed_answer.h"

namespace level3 {

std::unique_ptr<AnswerKind> makeAnswerKind(stage::Clip& set, const Question& question) {
    switch (question.kind) {
        case Kind::Typed: return std::make_unique<TypedAnswer>(set, question);
        case Kind::Tick: return std::make_unique<TickedOption>(set, question);
        case Kind::Boxes: return std::make_unique<MarkedBoxes>(set, question);
    }
    // Reached only with a value outside the three kinds.
    return nullptr;
}

}  // namespace level3
