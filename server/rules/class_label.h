// A class as the app lists it, "5A-26": the class's code and its school
// year's code, joined by the first "-".
#pragma once

#include <string_view>
#include <utility>

namespace server {

/// {"5A", "26"} for "5A-26"; the year is empty when there is no "-".
inline std::pair<std::string_view, std::string_view> splitClassLabel(std::string_view label) {
    auto dash = label.find('-');
    if (dash == std::string_view::npos) return {label, {}};
    return {label.substr(0, dash), label.substr(dash + 1)};
}

}  // namespace server
