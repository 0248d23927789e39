// The streams of printed sheets: a seed printed on paper must print the same
// sheet again, in this version and in the next ones.
#include <gtest/gtest.h>

#include <set>

#include "paper/seeds.h"

namespace {

TEST(Seeds, PrintedSeedsKeepTheirSheets) {
    // Pinned: changing the derivation would make every printed seed lie.
    EXPECT_EQ(paper::sheetSeed(42, 1), 42u);
    EXPECT_EQ(paper::sheetSeed(42, 2), paper::mix(42) % paper::seedLimit);
    EXPECT_EQ(paper::mix(0), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(paper::exerciseSeed(42, 1), paper::mix(paper::mix(42) + 1));
}

TEST(Seeds, PrintingFromASheetsSeedGoesOnAsThePrintDid) {
    for (std::uint64_t first : {0ull, 7ull, 999999999ull, 18446744073709551615ull})
        for (int j = 1; j <= 5; ++j)
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(paper::sheetSeed(paper::sheetSeed(first, j), k), paper::sheetSeed(first, j + k - 1));
}

TEST(Seeds, SheetsAndExercisesDrawFromStreamsOfTheirOwn) {
    std::set<std::uint64_t> sheets, exercises;
    for (int j = 1; j <= 200; ++j) {
        std::uint64_t s = paper::sheetSeed(5, j);
        EXPECT_LT(s, j == 1 ? 6u : paper::seedLimit);
        sheets.insert(s);
        for (int e = 1; e <= 11; ++e) exercises.insert(paper::exerciseSeed(s, e));
    }
    EXPECT_EQ(sheets.size(), 200u);
    EXPECT_EQ(exercises.size(), 2200u);
}

}  // namespace
