// How the pages write numbers, shares, dates and school years, in the way a
// Portuguese teacher reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::format {

/// Shown where there is no value: no answers yet, a date not recorded.
inline constexpr std::string_view none = "—";

/// The share of right answers in whole percent, rounded half up; nullopt
/// without answers.
std::optional<std::int64_t> percent(std::int64_t right, std::int64_t answers);

/// The share of right answers, rounded to a whole percent: "75 %"; "—"
/// without answers.
std::string share(std::int64_t right, std::int64_t answers);

/// The local date of a time: "04/03/2026"; "—" for none.
std::string day(std::optional<std::int64_t> time);
/// The same as an HTML datetime value: "2026-03-04"; "" for none.
std::string isoDay(std::optional<std::int64_t> time);
/// The local day and month: "04/03".
std::string dayAndMonth(std::int64_t time);
/// The local day of the month: "4".
std::string dayOfMonth(std::int64_t time);
/// The local month, shortened as a calendar writes it: "mar".
std::string shortMonth(std::int64_t time);
/// The local time of day: "09:05".
std::string hourAndMinute(std::int64_t time);
/// The local date and time as an HTML datetime value: "2026-03-04T09:05".
std::string isoMinute(std::int64_t time);

/// "1 aluno", "3 alunos": a count with its noun, singular or plural.
std::string counted(std::int64_t count, std::string_view one, std::string_view many);

/// The school year of a class's year code: "2025/26" for "26".
std::string schoolYear(std::string_view yearCode);

/// A class as the pages name it: "5A, 2025/26".
std::string className(std::string_view code, std::string_view yearCode);

}  // namespace server::format
