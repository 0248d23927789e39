// Tinting and switching controls on and off.
#pragma once

#include <cstdint>
#include <string>

namespace stage {
class Node;
}

namespace common {

/// Shows the whole node in the plain colour rgb, fully opaque.
void colorClip(stage::Node& node, std::uint32_t rgb);

/// The colour of the node's colour transform as lower-case hexadecimal
/// without leading zeros ("ff0000" for red, "0" for black).
std::string getColor(const stage::Node& node);

/// Switched on: opacity 1 and taking the pointer; off: opacity 0.3 and
/// deaf to the pointer (children included).
void switchOn(stage::Node& node, bool on);
/// True when the node takes the pointer and is not dimmed as switched off.
bool isSwitchedOn(const stage::Node& node);

}  // namespace common
