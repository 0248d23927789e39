// The classes the registration form lists: those of the current school year
// among the teacher's classes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace account {

/// The two-digit code of the school year under way: the current year's last
/// two digits, or the next year's from October to December.
std::string schoolYearCode(platform::Date today);

/// The classes of `joined` (names joined by ",", each "name-YY...") whose
/// part after the first "-", up to the next "-", is `yearCode`, from the
/// last to the first.
std::vector<std::string> classesOfYear(std::string_view joined, std::string_view yearCode);

}  // namespace account
