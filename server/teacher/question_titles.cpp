/*
 * Splits the embedded selector text into lines on the first valid lookup and serves views into
 * that text from then on. A title is cut from its label, so both lookups rest on the same table. A
 * wrong number of lines therefore surfaces as a logic_error at that lookup, while a number out of
 * range gets an empty view before the table is touched.
 */
#include "server/teacher/question_titles.h"

#include <array>
#include <stdexcept>
#include <string>

namespace server {

namespace embedded {
extern const std::string_view levelThreeSelector;
}

namespace {

constexpr std::string_view titleSeparator = " – ";

const std::array<std::string_view, questionCount>& labels() {
    static const auto all = [] {
        std::array<std::string_view, questionCount> lines{};
        std::string_view rest = embedded::levelThreeSelector;
        int count = 0;
        while (!rest.empty()) {
            auto end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // A last line without a newline leaves nothing over, which ends the loop.
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (line.empty()) continue;
            if (count == questionCount) throw std::logic_error("the selector lists more than thirty questions");
            lines[static_cast<std::size_t>(count++)] = line;
        }
        if (count != questionCount) throw std::logic_error("the selector lists fewer than thirty questions");
        return lines;
    }();
    return all;
}

}  // namespace

std::string_view questionLabel(int number) {
    if (number < 1 || number > questionCount) return {};
    return labels()[static_cast<std::size_t>(number - 1)];
}

std::string_view questionTitle(int number) {
    std::string_view label = questionLabel(number);
    auto separator = label.find(titleSeparator);
    // Sizes are in bytes: in UTF-8 the dash takes three, so five are skipped with its spaces.
    return separator == std::string_view::npos ? label : label.substr(separator + titleSeparator.size());
}

}  // namespace server
