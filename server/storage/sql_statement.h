// A statement as the storage's SQL runs it on either database: parameters
// $1, $2, ... bound by their number, and the rows read whole. Each
// database's connection is a `SqlStatements`.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/storage.h"

namespace server {

/// A statement's parameter: a whole number, a text, or bytes.
class SqlValue {
public:
    enum class Kind { integer, text, bytes };

    SqlValue(std::int64_t value) : kind_(Kind::integer), integer_(value) {}  // NOLINT: parameters convert implicitly
    SqlValue(int value) : SqlValue(std::int64_t{value}) {}                   // NOLINT
    SqlValue(std::string_view text) : kind_(Kind::text), text_(text) {}      // NOLINT
    SqlValue(const std::string& text) : SqlValue(std::string_view(text)) {}  // NOLINT
    SqlValue(const char* text) : SqlValue(std::string_view(text)) {}         // NOLINT
    SqlValue(const TokenHash& bytes)                                         // NOLINT
        : kind_(Kind::bytes), text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

    Kind kind() const { return kind_; }
    std::int64_t integer() const { return integer_; }
    /// The text, or the bytes.
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    std::int64_t integer_ = 0;
    std::string_view text_;
};

/// What a statement gives back: its rows, read one at a time, each value in
/// its text form (a number in decimal digits), and how many rows it
/// inserted, updated or deleted.
class SqlRows {
public:
    SqlRows(int columns, std::int64_t changed) : columns_(columns), changed_(changed) {}

    /// For the database: the next value, row after row; nullopt for NULL.
    void add(std::optional<std::string> value) { values_.push_back(std::move(value)); }

    /// Moves to the next row; false when there are no more.
    bool next();
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    /// The column's integer, or nullopt when it is NULL.
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::int64_t changed() const { return changed_; }

private:
    const std::optional<std::string>& value(int column) const;

    int columns_;
    std::int64_t changed_;
    std::vector<std::optional<std::string>> values_;
    std::size_t row_ = 0;
    bool started_ = false;
};

class SqlStatements {
public:
    virtual ~SqlStatements() = default;
    /// Runs one statement; raises StorageError.
    virtual SqlRows run(const char* sql, std::initializer_list<SqlValue> params = {}) = 0;
};

}  // namespace server
