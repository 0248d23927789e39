/*
 * Finds a byte's line, counting from 1, by counting the newlines before it.
 */
#include "loader/text_lines.h"

#include <algorithm>

namespace loader {

int lineOfOffset(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

}  // namespace loader
