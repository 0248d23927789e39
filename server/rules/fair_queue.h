// A queue that serves its keys in turn: each key's items come out oldest
// first, and the keys take one item each per round, in the order they
// joined. The hash pool keys its jobs by client address, so that one
// address with two hundred logins waiting holds back another address's one
// login by a single turn, not by two hundred.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace server {

template <typename Item>
class FairQueue {
public:
    void push(const std::string& key, Item item) {
        auto& items = byKey_[key];
        if (items.empty()) turns_.push_back(key);
        items.push_back(std::move(item));
        ++size_;
    }

    /// The oldest item of the key whose turn it is; that key's next turn is
    /// after every other key's.
    std::optional<Item> pop() {
        if (turns_.empty()) return std::nullopt;
        std::string key = std::move(turns_.front());
        turns_.pop_front();
        auto found = byKey_.find(key);
        Item item = std::move(found->second.front());
        found->second.pop_front();
        --size_;
        if (found->second.empty()) {
            byKey_.erase(found);
        } else {
            turns_.push_back(std::move(key));
        }
        return item;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// How many of the items queued now come out before one that `key`
    /// would queue now. Its key has `k` items ahead of it, so it comes out in
    /// round k: every key before `key` in the turns gives up to k + 1 items
    /// first, every key after it up to k. A key with nothing queued joins at
    /// the end, behind one item of every other key.
    std::size_t ahead(const std::string& key) const {
        auto own = byKey_.find(key);
        std::size_t k = own == byKey_.end() ? 0 : own->second.size();
        std::size_t count = k;
        bool past = false;
        for (const std::string& other : turns_) {
            if (other == key) {
                past = true;
                continue;
            }
            count += std::min(byKey_.at(other).size(), past ? k : k + 1);
        }
        return count;
    }

private:
    std::unordered_map<std::string, std::deque<Item>> byKey_;
    std::deque<std::string> turns_;  ///< the keys with items, in the order of their next turn
    std::size_t size_ = 0;
};

}  // namespace server
