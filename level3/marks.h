// The right and wrong marks `certo` and `errado` of a clip: the set's own
// (tick and box questions) or the answer box's (typed questions, whose
// right mark carries `stars`).
#pragma once

namespace stage {
class Clip;
}

namespace level3 {

void showVerdict(stage::Clip& holder, bool right);
void hideMarks(stage::Clip& holder);
void hideWrongMark(stage::Clip& holder);

}  // namespace level3
