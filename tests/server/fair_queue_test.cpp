// The fair queue: keys take turns, each key's items in the order they came,
// and how many items come out before one queued now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/rules/fair_queue.h"

namespace server {
namespace {

std::vector<int> drain(FairQueue<int>& queue) {
    std::vector<int> out;
    while (auto item = queue.pop()) out.push_back(*item);
    return out;
}

TEST(FairQueueTest, KeysTakeTurnsAndEachKeysItemsKeepTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> pushed;
        std::vector<int> popped;
    } cases[] = {
        {"one key is first in, first out", {{"a", 1}, {"a", 2}, {"a", 3}}, {1, 2, 3}},
        {"a late key waits one turn", {{"a", 1}, {"a", 2}, {"a", 3}, {"b", 10}}, {1, 10, 2, 3}},
        {"three keys in the order they joined",
         {{"a", 1}, {"b", 10}, {"a", 2}, {"c", 20}, {"b", 11}, {"a", 3}},
         {1, 10, 20, 2, 11, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FairQueue<int> queue;
        for (const auto& [key, item] : c.pushed) queue.push(key, item);
        EXPECT_EQ(queue.size(), c.pushed.size());
        EXPECT_EQ(drain(queue), c.popped);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(FairQueueTest, AKeyThatEmptiesJoinsAgainAtTheEnd) {
    FairQueue<int> queue;
    queue.push("a", 1);
    queue.push("b", 10);
    queue.push("b", 11);
    EXPECT_EQ(queue.pop(), 1);
    queue.push("a", 2);  // a had nothing left: it joins behind b
    queue.push("c", 20);
    EXPECT_EQ(drain(queue), (std::vector<int>{10, 2, 20, 11}));
}

TEST(FairQueueTest, AheadCountsWhatComesOutBeforeANewItem) {
    FairQueue<int> queue;
    EXPECT_EQ(queue.ahead("a"), 0u);
    for (int i = 0; i < 200; ++i) queue.push("flood", i);
    queue.push("b", 1000);
    queue.push("b", 1001);
    EXPECT_EQ(queue.ahead("pupil"), 2u) << "a new key: one turn of each key";
    EXPECT_EQ(queue.ahead("b"), 5u) << "its own two, and a turn of the key before it in each of three rounds";
    EXPECT_EQ(queue.ahead("flood"), 202u) << "every item queued";

    // What ahead() said is where a new item comes out.
    queue.push("pupil", -1);
    std::size_t before = 0;
    while (queue.pop() != -1) ++before;
    EXPECT_EQ(before, 2u);
}

}  // namespace
}  // namespace server
