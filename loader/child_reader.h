// Reads one child element of a <class> (clip, button, text, combo, picker,
// shape) into a stage::ChildDef.
#pragma once

#include <optional>

#include "loader/class_reader.h"

namespace loader {

/// Whether `tag` names a kind of child.
bool isChildTag(std::string_view tag);

/// The child, or nullopt when the element is not a child kind.
std::optional<stage::ChildDef> readChild(pugi::xml_node node, int classFrames, ReadContext& context);

/// A <hitbox x y width height/> element.
std::optional<stage::Rect> readHitBox(pugi::xml_node node, ReadContext& context);

}  // namespace loader
