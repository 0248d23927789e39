// The flags' text form as both sides read and write it: the app's lenient
// reading of a fetch, the service's strict check, and the merge that keeps
// a question answered whatever order a pupil's reports arrive in.
#include <gtest/gtest.h>

#include "wire/question_flags.h"

namespace {

std::string flagsWith(std::initializer_list<int> answered) {
    std::vector<int> flags(30, 0);
    for (int q : answered) flags[std::size_t(q - 1)] = 1;
    return wire::writeFlags(flags);
}

}  // namespace

TEST(QuestionFlags, TheStartStateIsThirtyZerosJoinedByCommas) {
    std::string start = wire::writeFlags(std::vector<int>(30, 0));
    EXPECT_EQ(start.size(), 59u);
    EXPECT_EQ(start.substr(0, 6), "0,0,0,");
    EXPECT_TRUE(wire::isFlagsText(start));
}

TEST(QuestionFlags, AFetchIsReadLeniently) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1,0,1", {1, 0, 1, 0}},          // missing items are 0
        {"2,0,,x", {1, 0, 0, 0}},         // any other number is answered; empty and text are not
        {" 1,-1,+1,1.0", {0, 0, 0, 0}},   // not whole numbers in digits
        {"1,1,1,1,1", {1, 1, 1, 1}},      // items past the count are ignored
        {"99999999999,1", {0, 1, 0, 0}},  // past an int: not a number
        {"", {0, 0, 0, 0}},
    };
    for (const auto& [text, flags] : cases) EXPECT_EQ(wire::readFlags(text, 4), flags) << text;
}

TEST(QuestionFlags, TheServiceTakesOnlyThirtyZerosAndOnes) {
    EXPECT_TRUE(wire::isFlagsText(flagsWith({1, 30})));
    for (const std::string& text : {flagsWith({}) + ",0", flagsWith({}).substr(2), std::string(59, '0'),
                                    "2" + flagsWith({}).substr(1), flagsWith({}) + " ", std::string()})
        EXPECT_FALSE(wire::isFlagsText(text)) << text;
}

TEST(QuestionFlags, AMergeOnlyEverAnswersQuestions) {
    EXPECT_EQ(wire::mergeFlags(flagsWith({1}), flagsWith({2})), flagsWith({1, 2}));
    EXPECT_EQ(wire::mergeFlags(flagsWith({1, 2}), flagsWith({})), flagsWith({1, 2})) << "an older report";
    EXPECT_EQ(wire::mergeFlags("", flagsWith({3})), flagsWith({3})) << "nothing kept yet";
    EXPECT_EQ(wire::mergeFlags("broken", flagsWith({3})), flagsWith({3}));
}
