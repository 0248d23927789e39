// Vector drawing inside a <shape>: <rect> and <line> elements become
// stage graphics commands.
#pragma once

#include <vector>

#include "loader/element_reader.h"
#include "stage/graphics.h"

namespace loader {

bool isDrawingTag(std::string_view tag);

/// Appends the commands of one <rect> or <line>; each element sets its own
/// line style so that it reads the same wherever it stands.
void readDrawing(ElementReader& element, std::vector<stage::GraphicsCommand>& commands);

}  // namespace loader
