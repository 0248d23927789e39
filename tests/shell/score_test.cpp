/*
 * Checks how a score turns a run of answers into a bar width, counters and a comma-joined text of
 * thirty flags, and how it reads such a text back from untidy input.
 */
#include <gtest/gtest.h>

#include "shell/score.h"

using shell::Score;

TEST(Score, BarWidthRoundsHalvesUpward) {
    struct Case {
        const char* answers;
        int width;
    } cases[] = {
        {"", 0}, {"+", 167}, {"-", 0}, {"+++-", 125}, {"+-", 83}, {"++-", 111}, {"+---", 42},
    };
    for (auto& c : cases) {
        Score s;
        for (const char* a = c.answers; *a; ++a) s.count(*a == '+');
        EXPECT_EQ(s.barWidth(), c.width) << '"' << c.answers << '"';
    }
}

TEST(Score, TheRunIsMarkedFromItsFirstAnswerOn) {
    Score s;
    EXPECT_EQ(s.globalFreq(), 0);
    s.count(false);
    EXPECT_EQ(s.globalFreq(), 1);
    s.count(true);
    EXPECT_EQ(s.globalFreq(), 1);
    EXPECT_EQ(s.globalScore(), 1);
    EXPECT_EQ(s.globalTotal(), 2);
}

TEST(Score, FlagsTravelAsThirtyItemsJoinedByCommas) {
    Score s;
    EXPECT_EQ(s.flagsText(), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    s.globalProblems()[4] = 1;
    std::string flags = s.count(true);
    EXPECT_EQ(flags.substr(0, 10), "0,0,0,0,1,");
    EXPECT_EQ(std::count(flags.begin(), flags.end(), ','), 29);
}

TEST(Score, AFetchedFlagsTextIsReadLeniently) {
    Score s;
    s.setFlagsText("1,0,1");
    EXPECT_EQ(s.globalProblems().size(), 30u);
    EXPECT_EQ(s.globalProblems()[0], 1);
    EXPECT_EQ(s.globalProblems()[2], 1);
    EXPECT_EQ(s.globalProblems()[3], 0);
    // An unreadable or empty item counts as 0 and keeps its place, so the 1 after "x" stays at
    // index 1. The sixty-digit item must not make the reading fail.
    s.setFlagsText("x,1,,1," + std::string(60, '1'));
    EXPECT_EQ(s.globalProblems()[0], 0);
    EXPECT_EQ(s.globalProblems()[1], 1);
    EXPECT_EQ(s.globalProblems()[2], 0);
    std::string many;
    for (int i = 0; i < 40; ++i) many += "1,";
    s.setFlagsText(many);
    EXPECT_EQ(s.globalProblems().size(), 30u);
}

TEST(Score, AFetchedFlagIsZeroOrOneWhateverNumberTheReplyHolds) {
    Score s;
    // Numbers above zero become 1 and negative ones 0; leading zeros do not matter.
    s.setFlagsText("2,7,0,-1,01,00");
    EXPECT_EQ(std::vector<int>(s.globalProblems().begin(), s.globalProblems().begin() + 6),
              (std::vector<int>{1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(s.flagsText().substr(0, 11), "1,1,0,0,1,0") << "and so the reports carry 0s and 1s";
}
