/*
 * Turns times, counts and codes into the texts the pages show. The date functions go through
 * localDay, which converts to the server's local time zone, and most of them through written,
 * which gives an empty text when there is no time; day replaces that with the dash, while isoDay
 * passes it on.
 */
#include "server/teacher/formatting.h"

#include <ctime>

namespace server::format {

namespace {

std::optional<std::tm> localDay(std::optional<std::int64_t> time) {
    if (!time) return std::nullopt;
    std::time_t seconds = static_cast<std::time_t>(*time);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    return local;
}

std::string written(std::optional<std::int64_t> time, const char* pattern) {
    auto local = localDay(time);
    if (!local) return "";
    char text[32];
    // strftime returns 0 when the text does not fit, which would read as no date. The longest
    // pattern used here gives 16 characters for a four-digit year; a longer one must still fit the
    // 32.
    std::size_t size = std::strftime(text, sizeof text, pattern, &*local);
    return std::string(text, size);
}

}  // namespace

std::optional<std::int64_t> percent(std::int64_t right, std::int64_t answers) {
    if (answers <= 0) return std::nullopt;
    // Doubling both sides adds the half in whole numbers: 1 of 8 is (200 + 8) / 16 = 13, from
    // 12.5, and 1 of 3 is (200 + 3) / 6 = 33.
    return (200 * right + answers) / (2 * answers);
}

std::string share(std::int64_t right, std::int64_t answers) {
    auto whole = percent(right, answers);
    // The no-break space keeps the number and its sign on one line.
    return whole ? std::to_string(*whole) + "\u00a0%" : std::string(none);
}

std::string day(std::optional<std::int64_t> time) {
    std::string text = written(time, "%d/%m/%Y");
    return text.empty() ? std::string(none) : text;
}

std::string isoDay(std::optional<std::int64_t> time) { return written(time, "%Y-%m-%d"); }

std::string dayAndMonth(std::int64_t time) { return written(time, "%d/%m"); }

std::string dayOfMonth(std::int64_t time) {
    std::string day = written(time, "%d");
    return day.size() == 2 && day[0] == '0' ? day.substr(1) : day;
}

std::string shortMonth(std::int64_t time) {
    static const char* months[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    auto local = localDay(time);
    return local ? months[local->tm_mon] : "";
}

std::string hourAndMinute(std::int64_t time) { return written(time, "%H:%M"); }

std::string isoMinute(std::int64_t time) { return written(time, "%Y-%m-%dT%H:%M"); }

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string schoolYear(std::string_view yearCode) {
    if (yearCode.size() != 2 || yearCode[0] < '0' || yearCode[0] > '9' || yearCode[1] < '0' || yearCode[1] > '9') {
        return std::string(yearCode);
    }
    // The code names the year in which the school year ends: "26" gives 2026 and so "2025/26", and
    // "00" gives "1999/00". Codes that are not two digits were returned unchanged above.
    int end = 2000 + (yearCode[0] - '0') * 10 + (yearCode[1] - '0');
    return std::to_string(end - 1) + "/" + std::string(yearCode);
}

std::string className(std::string_view code, std::string_view yearCode) {
    return std::string(code) + ", " + schoolYear(yearCode);
}

}  // namespace server::format
