/*
 * Looks up question labels, short titles and exercise type names by their 1-based number in two
 * texts built into the program. Each text is cut into lines at its first use and the result kept
 * for later calls. What is returned are views into the embedded text, not copies, and a number out
 * of range gives an empty view.
 */
#include "server/teacher/question_titles.h"

#include <array>
#include <stdexcept>
#include <string>

namespace server {

namespace embedded {
extern const std::string_view levelThreeSelector;
extern const std::string_view levelOneExerciseTypes;
}  // namespace embedded

namespace {

constexpr std::string_view titleSeparator = " – ";

/// The `Count` lines of a text built into the service, empty lines left
/// out; a file with more or fewer is a fault of the build.
template <std::size_t Count>
std::array<std::string_view, Count> linesOf(std::string_view text, const char* what) {
    std::array<std::string_view, Count> lines{};
    std::size_t count = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline makes find return npos; the text is then emptied to end
        // the loop, since end + 1 would wrap to 0 and start over.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        if (count == Count) throw std::logic_error(std::string(what) + " lists too many lines");
        lines[count++] = line;
    }
    if (count != Count) throw std::logic_error(std::string(what) + " lists too few lines");
    return lines;
}

const auto& labels() {
    static const auto all = linesOf<questionCount>(embedded::levelThreeSelector, "the level-3 selector");
    return all;
}

const auto& typeNames() {
    static const auto all = linesOf<exerciseTypeCount>(embedded::levelOneExerciseTypes, "exercise_types.txt");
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
    // A number out of range arrives here as an empty label, finds no separator and is returned as
    // it is.
    return separator == std::string_view::npos ? label : label.substr(separator + titleSeparator.size());
}

std::string_view exerciseTypeName(int type) {
    if (type < 1 || type > exerciseTypeCount) return {};
    return typeNames()[static_cast<std::size_t>(type - 1)];
}

}  // namespace server
