// The codes of the items a report names as answered: what the app writes
// and what the service takes, which must be exactly the items that exist.
#include <gtest/gtest.h>

#include "wire/answer_items.h"

TEST(AnswerItems, EveryItemHasACodeThatReadsBackAsIt) {
    int items = 0;
    for (int level : {1, 3}) {
        for (int number = 1; number <= 30; ++number) {
            wire::Item item{level, number};
            if (!wire::isItem(item)) continue;
            ++items;
            EXPECT_EQ(wire::readItem(wire::itemCode(item)), item) << wire::itemCode(item);
        }
    }
    EXPECT_EQ(items, 11 + 30);
    EXPECT_EQ(wire::itemCode(wire::level1Exercise(7)), "n1-7");
    EXPECT_EQ(wire::itemCode(wire::level3Question(12)), "n3-12");
}

TEST(AnswerItems, OnlyTheCodeOfAnItemThatExistsIsRead) {
    for (const char* code : {"n1-0", "n1-12", "n3-0", "n3-31", "n2-1", "n0-1", "n4-1", "n1-07", "n01-7", "n1-",
                             "n-7", "n17", "N1-7", "m1-7", "n1-7 ", " n1-7", "n1--7", "n1-+7", "n1-7-1", "n3-300",
                             ""}) {
        EXPECT_EQ(wire::readItem(code), std::nullopt) << '"' << code << '"';
    }
    EXPECT_EQ(wire::readItem("n1-11"), wire::level1Exercise(11));
    EXPECT_EQ(wire::readItem("n3-30"), wire::level3Question(30));
}
