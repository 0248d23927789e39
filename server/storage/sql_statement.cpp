/*
 * Walks a result held as one flat list of values, row after row: next() moves the row, and the
 * readers fetch through value() and convert its text. next() must come before the first read.
 */
#include "server/storage/sql_statement.h"

#include <charconv>

namespace server {

bool SqlRows::next() {
    if (started_) {
        ++row_;
    } else {
        started_ = true;
    }
    // With 3 columns and 6 values, row 1 needs (1 + 1) * 3 = 6 and is there; row 2 needs 9 and is
    // not.
    return columns_ > 0 && (row_ + 1) * static_cast<std::size_t>(columns_) <= values_.size();
}

const std::optional<std::string>& SqlRows::value(int column) const {
    if (!started_ || column < 0 || column >= columns_) throw StorageError("sql: no such column in the row");
    return values_.at(row_ * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column));
}

std::int64_t SqlRows::integer(int column) const {
    auto number = optionalInteger(column);
    return number ? *number : 0;
}

std::string SqlRows::text(int column) const {
    const auto& found = value(column);
    return found ? *found : std::string();
}

std::optional<std::int64_t> SqlRows::optionalInteger(int column) const {
    const auto& found = value(column);
    if (!found) return std::nullopt;
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(found->data(), found->data() + found->size(), number);
    if (error != std::errc() || end != found->data() + found->size()) throw StorageError("sql: not a whole number in a result");
    return number;
}

}  // namespace server
