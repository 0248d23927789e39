// Which exercises a printed sheet holds: "1-3,5,9-11" names exercises 1, 2,
// 3, 5, 9, 10 and 11, in the order written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace paper {

inline constexpr int exerciseTypes = 11;

struct ExerciseList {
    std::vector<int> exercises;  ///< in the order written
    std::string error;           ///< empty when the list is fine
};

/// Numbers from 1 to 11 and ranges "a-b" (a ≤ b), separated by commas;
/// spaces around them are allowed. An unknown number, a range that runs
/// backwards, an empty entry or an exercise named twice is an error.
ExerciseList parseExerciseList(std::string_view text);

/// Every exercise, 1 to 11.
std::vector<int> allExercises();

/// The list written back as short as it goes: {1, 2, 3, 5} as "1-3, 5".
std::string describeExercises(const std::vector<int>& exercises);

}  // namespace paper
