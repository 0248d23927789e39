// The countries the registration form offers, in the order of its list.
#pragma once

#include <string>
#include <vector>

namespace account {

/// The 174 country names in Portuguese, as the platform expects them.
const std::vector<std::string>& countriesPT();

/// Where "Portugal" stands in the list: the form chooses it at first.
inline constexpr int portugalIndex = 135;

}  // namespace account
