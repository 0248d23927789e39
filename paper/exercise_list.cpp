/*
 * Turns the text of an exercise list into numbers, and numbers back into text. The parser cuts at
 * commas, sends both ends of an entry through one number check and appends the expanded range; the
 * first fault empties the result and leaves a message. The writer goes the other way and folds
 * runs of consecutive numbers.
 */
#include "paper/exercise_list.h"

#include <algorithm>
#include <optional>

namespace paper {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

/// An exercise number: one or two digits, 1 to 11.
std::optional<int> exerciseNumber(std::string_view s) {
    s = trimmed(s);
    if (s.empty() || s.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // With two digits at most, n stays under 100 and cannot overflow; "07" reads as 7.
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > exerciseTypes) return std::nullopt;
    return n;
}

}  // namespace

ExerciseList parseExerciseList(std::string_view text) {
    ExerciseList out;
    // Clears what was gathered so far, so an error is never returned beside half a list.
    auto fail = [&out](std::string message) {
        out.exercises.clear();
        out.error = std::move(message);
        return out;
    };
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // After a final comma `start` equals the length, which substr accepts, so "1," ends in an
        // empty entry and fails, as does an empty text.
        std::string_view entry = trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (entry.empty()) return fail("an empty entry in the list of exercises");
        std::size_t dash = entry.find('-');
        auto from = exerciseNumber(entry.substr(0, dash));
        auto to = dash == std::string_view::npos ? from : exerciseNumber(entry.substr(dash + 1));
        if (!from || !to)
            return fail("'" + std::string(entry) + "' is not an exercise or a range of exercises from 1 to 11");
        if (*to < *from) return fail("the range '" + std::string(entry) + "' runs backwards");
        for (int e = *from; e <= *to; ++e) {
            // Looks through what earlier entries added too: "1-3,2" fails at 2.
            if (std::find(out.exercises.begin(), out.exercises.end(), e) != out.exercises.end())
                return fail("exercise " + std::to_string(e) + " is named twice");
            out.exercises.push_back(e);
        }
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::vector<int> allExercises() {
    std::vector<int> all;
    for (int e = 1; e <= exerciseTypes; ++e) all.push_back(e);
    return all;
}

std::string describeExercises(const std::vector<int>& exercises) {
    std::string out;
    for (std::size_t i = 0; i < exercises.size();) {
        std::size_t j = i;
        while (j + 1 < exercises.size() && exercises[j + 1] == exercises[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(exercises[i]);
        // Only three or more in a row become a range: {1, 2} gives "1, 2".
        if (j >= i + 2) out += "-" + std::to_string(exercises[j]);
        else if (j == i + 1) out += ", " + std::to_string(exercises[j]);
        i = j + 1;
    }
    return out;
}

}  // namespace paper
