/*
 * Converts answered items to and from their text code. Reading ends in isItem, so it yields
 * existing items only, while itemCode writes whatever pair it is given.
 */
#include "wire/answer_items.h"

namespace wire {

namespace {

/// A whole number of one or two decimal digits without a leading zero.
std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 2 || text[0] == '0') return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool isItem(const Item& item) {
    if (item.level == 1) return item.number >= 1 && item.number <= level1Exercises;
    if (item.level == 3) return item.number >= 1 && item.number <= int(questionCount);
    return false;
}

std::string itemCode(const Item& item) { return "n" + std::to_string(item.level) + "-" + std::to_string(item.number); }

std::optional<Item> readItem(std::string_view code) {
    if (code.size() < 4 || code[0] != 'n') return std::nullopt;
    auto dash = code.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // For "n3-12" the dash is at 2, so the level is "3" and the number "12". A second dash would
    // land in the number and fail there as a non-digit, and "n-12" fails on its empty level.
    auto level = smallNumber(code.substr(1, dash - 1));
    auto number = smallNumber(code.substr(dash + 1));
    if (!level || !number) return std::nullopt;
    Item item{*level, *number};
    if (!isItem(item)) return std::nullopt;
    return item;
}

}  // namespace wire
