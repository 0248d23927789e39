// Small text helpers shared by the activities.
#pragma once

#include <string>
#include <string_view>

namespace stage {
class TextField;
}

namespace common {

/// The text with every space character removed.
std::string removeSpaces(std::string_view text);

/// A whole number read back from a text: digits only (leading zeros
/// allowed). Any other text, the empty text and numbers beyond the range
/// of int read as 0.
int readInt(std::string_view text);
int readInt(const stage::TextField& field);

}  // namespace common
