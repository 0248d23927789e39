// The text form of the level-3 flags, which travels in reports and fetches:
// the flags in decimal, in question order, joined by "," without spaces.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace common {

std::string writeFlags(const std::vector<int>& flags);

/// `count` flags from a text: its first `count` items, each 1 when it reads
/// as a whole number other than 0 and 0 otherwise (missing ones too).
std::vector<int> readFlags(const std::string& text, std::size_t count);

}  // namespace common
