/*
 * Tests the small helpers shared by the app: random draws and shuffles, reading numbers, removing
 * spaces, tinting and switching controls off. The random tests use fixed seeds, so that a failure
 * can be repeated, and compare counts over many draws with what chance allows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/look.h"
#include "common/random.h"
#include "common/text.h"
#include "stage/node.h"

TEST(RandomNumber, StaysInRangeAndReachesBothEnds) {
    common::Random random(7);
    struct Range {
        int min, max;
    };
    // The widest range gives each value about 20 of the 200000 draws, so missing an end by chance
    // is very unlikely. The last range holds a single value.
    for (Range r : {Range{1, 2}, Range{2, 3}, Range{2, 400}, Range{1, 9999}, Range{-5, 5}, Range{4, 4}}) {
        std::map<int, int> seen;
        for (int i = 0; i < 200000; ++i) {
            int n = random.number(r.min, r.max);
            ASSERT_GE(n, r.min);
            ASSERT_LE(n, r.max);
            ++seen[n];
        }
        EXPECT_GT(seen[r.min], 0) << r.min << ".." << r.max;
        EXPECT_GT(seen[r.max], 0) << r.min << ".." << r.max;
    }
}

TEST(RandomNumber, IsUniformOnASmallRange) {
    common::Random random(11);
    int counts[3] = {};
    const int draws = 300000;
    for (int i = 0; i < draws; ++i) ++counts[random.number(1, 3) - 1];
    // The standard deviation of each share is about 0.0009, so 0.01 leaves ample room for chance.
    for (int c : counts) EXPECT_NEAR(double(c) / draws, 1.0 / 3, 0.01);
}

TEST(RandomNumber, SameSeedSameDraws) {
    common::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.number(1, 1000), b.number(1, 1000));
}

TEST(Shuffle, KeepsTheItemsAndReachesEveryOrder) {
    common::Random random(3);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 24000; ++i) {
        std::vector<int> v{1, 2, 3, 4};
        random.shuffle(v);
        auto sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
        ++orders[v];
    }
    EXPECT_EQ(orders.size(), 24u);
    // Four items have 24 orders, so 24000 shuffles give about 1000 each, with a standard deviation
    // near 31.
    for (auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150);
}

TEST(ReadInt, WholeNumbersOnly) {
    struct Case {
        const char* text;
        // Anything but plain digits reads as 0, the same as a true "0". The largest 32-bit int is
        // still read; one more gives 0 and does not wrap.
        int value;
    } cases[] = {
        {"12", 12}, {"007", 7}, {"0", 0}, {"", 0}, {"12,", 0}, {"1 2", 0}, {" 12", 0},
        {"-3", 0}, {"+3", 0}, {"3.5", 0}, {"abc", 0}, {"2147483647", 2147483647}, {"2147483648", 0},
        {"99999999999999999999", 0},
    };
    for (auto& c : cases) EXPECT_EQ(common::readInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoveSpaces, RemovesEverySpace) {
    EXPECT_EQ(common::removeSpaces(" 72 ; 75 "), "72;75");
    EXPECT_EQ(common::removeSpaces("1,2,3"), "1,2,3");
    EXPECT_EQ(common::removeSpaces("   "), "");
}

TEST(Tinting, ColorClipAndGetColor) {
    stage::Shape cell;
    cell.setAlpha(0.3);
    EXPECT_EQ(common::getColor(cell), "0");
    common::colorClip(cell, 0xFF0000);
    EXPECT_EQ(common::getColor(cell), "ff0000");
    // Colouring also brings the opacity back from 0.3 to 1.
    EXPECT_EQ(cell.alpha(), 1);
    EXPECT_EQ(cell.tint().amount, 1);
    common::colorClip(cell, 0x00FF00);
    // The hex text has no leading zeros, so 0x00FF00 reads as "ff00".
    EXPECT_EQ(common::getColor(cell), "ff00");
    common::colorClip(cell, 0xFFFFFF);
    EXPECT_EQ(common::getColor(cell), "ffffff");
}

TEST(SwitchOn, OffIsDimAndDeaf) {
    stage::Shape button;
    common::switchOn(button, false);
    EXPECT_DOUBLE_EQ(button.alpha(), 0.3);
    EXPECT_FALSE(button.mouseEnabled());
    common::switchOn(button, true);
    EXPECT_DOUBLE_EQ(button.alpha(), 1);
    EXPECT_TRUE(button.mouseEnabled());
}
