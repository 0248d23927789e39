// A thin layer over the SQLite C API: a connection with the service's
// pragmas, cached prepared statements with bound parameters, and
// transactions that roll back unless committed. Failures raise StorageError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/scoped_transaction.h"
#include "server/storage/sql_statement.h"
#include "server/storage/statement_faults.h"
#include "server/storage/storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server::sqlite {

class Connection;

/// A use of one cached statement; resetting it (and clearing its bindings)
/// when it goes out of scope makes it ready for the next use.
class Query {
public:
    Query(Connection& connection, sqlite3_stmt* statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters are numbered from 1, as in "?1".
    Query& bind(int index, std::int64_t value);
    Query& bind(int index, std::string_view text);
    Query& bind(int index, const TokenHash& blob);
    Query& bindBytes(int index, std::string_view bytes);
    /// The index of the named parameter ("$1"); 0 when there is none.
    int parameterIndex(const char* name) const;

    /// Runs to the next row; false when there are no more.
    bool step();
    /// Runs a statement that returns no rows.
    void run();

    int columns() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    /// The column's integer, or nullopt when it is NULL.
    std::optional<std::int64_t> optionalInteger(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
    bool started_ = false;
};

class Connection : public SqlStatements {
public:
    /// Opens (creating it if needed) the database file with WAL journaling,
    /// synchronous=FULL, foreign keys on and a busy time-out. The
    /// write-ahead log is copied into the database once it holds 1 MiB of
    /// pages, and a log left larger than 1 MiB is cut back when it starts
    /// again from its beginning, so that it stays small on a small disk.
    /// `faults`, when given, fails the statements it names
    /// (statement_faults.h).
    explicit Connection(const std::filesystem::path& file, int busyTimeoutMillis = 5000,
                        StatementFaults* faults = nullptr);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql);
    /// A use of the statement for `sql`, prepared once per connection.
    Query query(const char* sql);
    /// The statement for `sql` with its parameters $1, $2, ... bound by
    /// name, run to its end.
    SqlRows run(const char* sql, std::initializer_list<SqlValue> params = {}) override;
    std::int64_t changes() const;
    /// True inside a transaction that SQLite has not ended on its own.
    bool inTransaction() const;

    /// Copies the whole write-ahead log into the database and empties the
    /// log's file (a TRUNCATE checkpoint), waiting at most `waitMillis` for
    /// readers of older snapshots. False when it could not finish (readers
    /// still busy, no room left to grow the database), to be tried again.
    bool truncateLog(int waitMillis);

    /// Raises StorageError for the result code `code` of the last call.
    [[noreturn]] void fail(int code, std::string_view what) const;

private:
    friend class Query;
    /// Before each statement: fails it when the test's faults say so.
    void starting(std::string_view what);

    sqlite3* db_ = nullptr;
    int busyTimeoutMillis_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    StatementFaults* faults_ = nullptr;
};

/// BEGIN IMMEDIATE for writes (the write lock is taken at once, so the
/// transaction never has to upgrade a read lock and fail), BEGIN for reads.
/// Rolls back when destroyed uncommitted.
class Transaction : public ScopedTransaction<Connection> {
public:
    enum Kind { Read, Write };
    Transaction(Connection& connection, Kind kind)
        : ScopedTransaction(connection, kind == Write ? "BEGIN IMMEDIATE" : "BEGIN") {}
};

}  // namespace server::sqlite
