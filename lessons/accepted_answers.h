// The answer key of the lessons' three typed checks.
#pragma once

#include <string_view>

namespace lessons {

/// True when `typed` is, character for character, one of the texts that the
/// judging page accepts (39: the divisors of 12; 48: 2, 4 and 8 in any
/// order; 51: 5). Any other page accepts nothing.
bool isAccepted(int judgingPage, std::string_view typed);

}  // namespace lessons
