// Room to write on paper: the lines of exercises 4 and 5 are as long as the
// longest list the generators can draw, and --working gives a box for the
// working to the exercises where it helps.
#include <gtest/gtest.h>

#include "common/random.h"
#include "level1/rules/divisor_lists.h"
#include "level1/rules/longest_answers.h"
#include "print_run.h"
#include "printed_document.h"

namespace {

using namespace papertest;

TEST(WritingRoom, NoDrawnListIsLongerThanTheRoomGivenAndTheLongestIsDrawn) {
    auto walk = level1::longestWalkLists();
    std::size_t list = level1::longestDivisorList();
    std::array<std::size_t, 3> seenWalk{};
    std::size_t seenList = 0;
    for (std::uint64_t seed = 1; seed <= 20000; ++seed) {
        common::Random r(seed);
        auto n = level1::drawDivisorListNumber(r);
        seenList = std::max(seenList, level1::divisorList(n).size());
        auto [a, b] = level1::drawWalkPair(r);
        auto answers = level1::walkAnswers(a, b);
        for (std::size_t i = 0; i < 3; ++i) seenWalk[i] = std::max(seenWalk[i], answers[i].size());
    }
    // Never longer; and the room is not wider than need be (the longest is drawn).
    EXPECT_EQ(seenList, list);
    EXPECT_EQ(seenWalk, walk);
    EXPECT_EQ(walk[1], 41u) << "the divisors of 120";
}

TEST(WritingRoom, WorkingBoxesStandUnderTheExercisesWhereWorkingHelps) {
    Folder folder;
    for (bool working : {false, true}) {
        std::string pdf = folder.file(working ? "working.pdf" : "plain.pdf");
        std::vector<std::string> args = {"--out", pdf, "--seed", "5", "--key", "none", "--single-sided"};
        if (working) args.push_back("--working");
        ASSERT_EQ(print(args).status, 0);
        auto doc = readPrinted(pdf);
        ASSERT_EQ(doc.sheets.size(), 1u);
        std::vector<int> boxed;
        for (const auto& e : doc.sheets[0].exercises)
            if (e.text().find("Cálculos") != std::string::npos) boxed.push_back(e.number);
        EXPECT_EQ(boxed, working ? std::vector<int>({3, 4, 5, 8, 9, 11}) : std::vector<int>{});
    }
}

}  // namespace
