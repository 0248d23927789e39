/*
 * Derives the two-digit code of a school year and picks out the classes that carry it, matching
 * the code as text.
 */
#include "account/class_list.h"

#include <cstdio>

namespace account {

std::string schoolYearCode(platform::Date today) {
    // Month 10 of 2029 already belongs to 2030, which gives "30".
    int year = today.month >= 10 ? today.year + 1 : today.year;
    char code[8];
    // The second modulo keeps a negative year within 0 to 99, so the code fits the buffer.
    std::snprintf(code, sizeof code, "%02d", ((year % 100) + 100) % 100);
    return code;
}

std::vector<std::string> classesOfYear(std::string_view joined, std::string_view yearCode) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t comma = joined.find(',', start);
        pieces.push_back(joined.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::vector<std::string> kept;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        std::size_t dash = it->find('-');
        // A piece without a dash has no year; the single empty piece of an empty list goes this
        // way too.
        if (dash == std::string_view::npos) continue;
        std::size_t next = it->find('-', dash + 1);
        // In "5A-30-B" the dashes stand at 2 and 5, so two characters from position 3 are taken:
        // "30".
        std::string_view year = it->substr(dash + 1, next == std::string_view::npos ? next : next - dash - 1);
        if (year == yearCode) kept.emplace_back(*it);
    }
    return kept;
}

}  // namespace account
