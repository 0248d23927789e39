// UTF-8 checks for layout and text files.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace loader {

/// The offset of the first byte that does not belong to well-formed UTF-8
/// (overlong forms, surrogates and values past U+10FFFF count as bad).
std::optional<std::size_t> firstBadUtf8(std::string_view bytes);

/// The line (from 1) that `offset` falls on.
int lineOfOffset(std::string_view bytes, std::size_t offset);

}  // namespace loader
