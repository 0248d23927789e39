// Names in the order a Portuguese class list has them: "Álvaro" before
// "Bruno", "Inês" beside "Ines", regardless of case. Letters with accents
// sort with their base letter; names equal so are ordered by their bytes,
// so that the order is total.
#pragma once

#include <string>
#include <string_view>

namespace server {

/// The key names sort by: lower case, accents of the Latin-1 letters dropped.
std::string nameSortKey(std::string_view name);

/// True when `a` comes before `b`.
bool nameBefore(std::string_view a, std::string_view b);

}  // namespace server
