/*
 * Checks the parser that turns text such as "10-11,1" into exercise numbers, and the function that
 * writes numbers back as short text. A good list gives numbers and an empty error; a bad one gives
 * an error and no numbers. The order written is kept in both directions.
 */
#include <gtest/gtest.h>

#include <map>

#include "paper/exercise_list.h"

namespace {

using paper::parseExerciseList;

TEST(ExerciseList, NumbersAndRangesInTheOrderWritten) {
    struct Case {
        const char* text;
        std::vector<int> exercises;
    } cases[] = {
        {"1-11", paper::allExercises()},
        {"5", {5}},
        {"10-11,1", {10, 11, 1}},
        {" 3 , 7-9 ", {3, 7, 8, 9}},
        {"4-4", {4}},
        {"09", {9}},
    };
    for (const auto& c : cases) {
        auto list = parseExerciseList(c.text);
        EXPECT_EQ(list.error, "") << c.text;
        EXPECT_EQ(list.exercises, c.exercises) << c.text;
    }
}

// The twenty-one-digit entry exceeds 64 bits and must be refused, not wrapped round. In "2,1-3"
// the repeat hides inside the range.
TEST(ExerciseList, EveryFaultIsNamedAndNothingIsKept) {
    // What the message says, and the lists that earn it.
    const std::map<std::string, std::vector<std::string>> faults = {
        {"is not an exercise or a range", {"12", "0", "1-12", "a", "1-", "-3", "1 2", "100000000000000000000"}},
        {"runs backwards", {"9-3"}},
        {"an empty entry", {"1,,2", "", "3,", " , 4"}},
        {"exercise 2 is named twice", {"2,1-3"}},
    };
    for (const auto& [says, texts] : faults)
        for (const auto& text : texts) {
            auto list = parseExerciseList(text);
            EXPECT_NE(list.error.find(says), std::string::npos) << text << ": " << list.error;
            EXPECT_TRUE(list.exercises.empty()) << text;
        }
    EXPECT_NE(parseExerciseList("1,12").error.find("'12'"), std::string::npos) << "the entry at fault is named";
}

// Three or more consecutive numbers become a range; a pair such as 6, 7 stays a pair.
TEST(ExerciseList, DescribedAsShortAsItGoes) {
    EXPECT_EQ(paper::describeExercises({1, 2, 3, 5}), "1-3, 5");
    EXPECT_EQ(paper::describeExercises({4, 1, 10, 8}), "4, 1, 10, 8");
    EXPECT_EQ(paper::describeExercises({6, 7, 9, 10, 11}), "6, 7, 9-11");
}

}  // namespace
