// The two-digit code that names a school year in class labels ("5A-26").
// The app lists the classes whose code is the last two digits of the
// current year, or of the next year from October to December, so classes
// with code "26" show from October 2025 to September 2026.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The code the app asks for on a day of `month` (1 to 12) of `year`.
std::string schoolYearCode(int year, int month);

/// The code of a school year written as "26", "2026", "2025/26",
/// "2025/2026" or "2025-2026" (the last two digits of the year it ends in);
/// nullopt for anything else.
std::optional<std::string> parseSchoolYear(std::string_view text);

}  // namespace server
