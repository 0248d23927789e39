// Line numbers for the messages about layout and text files.
#pragma once

#include <cstddef>
#include <string_view>

namespace loader {

/// The line (from 1) that `offset` falls on.
int lineOfOffset(std::string_view bytes, std::size_t offset);

}  // namespace loader
