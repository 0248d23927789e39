/*
 * Switches a clip's right and wrong marks, showing exactly one after a verdict.
 */
#include "level3/marks.h"

#include "stage/clip.h"

namespace level3 {

void showVerdict(stage::Clip& holder, bool right) {
    auto& rightMark = holder.get<stage::Clip>("certo");
    rightMark.setVisible(right);
    // Not every right mark has stars, so find is used and its null result skipped.
    if (auto* stars = rightMark.find<stage::Node>("stars")) stars->setVisible(right);
    holder.get<stage::Node>("errado").setVisible(!right);
}

void hideMarks(stage::Clip& holder) {
    holder.get<stage::Node>("certo").hide();
    holder.get<stage::Node>("errado").hide();
}

void hideWrongMark(stage::Clip& holder) { holder.get<stage::Node>("errado").hide(); }

}  // namespace level3
