// A part of a class of the layout drawn on paper as the screen shows it:
// its pictures and its plain texts, scaled into a box (the app's logo in a
// sheet's header).
#pragma once

#include "paper/canvas.h"
#include "stage/definitions.h"

namespace paper {

/// Draws what of `classDef` lies inside `part` (in the class's own
/// coordinates) fitted into `box`, keeping its proportions.
void drawClassPart(Canvas& canvas, const stage::ClassDef& classDef, const stage::Rect& part, const stage::Rect& box);

}  // namespace paper
