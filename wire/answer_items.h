// The items a report can name as the one answered (its optional field
// `ativ`): an exercise of level 1 ("n1-7", its type 7 of eleven) or a
// question of level 3 ("n3-12", question 12 of thirty). Written once here
// for the app, which names the item of each answer, and the service, which
// checks it, keeps it with the answer and names it on the teachers' pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wire/question_flags.h"

namespace wire {

/// The exercise types of level 1, one item each.
inline constexpr int level1Exercises = 11;

/// An item answered: level 1's exercise type `number` (1 to 11) or level
/// 3's question `number` (1 to 30).
struct Item {
    int level = 0;
    int number = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

inline constexpr Item level1Exercise(int type) { return {1, type}; }
inline constexpr Item level3Question(int number) { return {3, number}; }

/// True for an item that exists: level 1 with 1 to 11, level 3 with 1 to 30.
bool isItem(const Item& item);

/// The item's code as a report carries it: "n1-7", "n3-12".
std::string itemCode(const Item& item);

/// The item a code names, read strictly: "n", the level, "-", the number,
/// in decimal without leading zeros, naming an item that exists; nullopt
/// for anything else.
std::optional<Item> readItem(std::string_view code);

}  // namespace wire
