// A thin layer over libpq: one connection with the service's session
// settings, statements with bound parameters only (never text pasted into
// SQL), results read by row and column, and transactions that roll back
// unless committed. Statements are sent unnamed (parsed with their
// parameters in one round trip), so that nothing of a session outlives a
// transaction and a pooler in transaction mode can stand in between.
// Failures raise pg::Error, a StorageError that says whether the connection
// itself was lost.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/scoped_transaction.h"
#include "server/storage/sql_statement.h"
#include "server/storage/statement_faults.h"
#include "server/storage/storage.h"

struct pg_conn;
struct pg_result;

namespace server::pg {

/// A failure of the database. `lost` means the connection is gone (the
/// server stopped or restarted, the network failed): the connection cannot
/// be used again, and a write in flight may or may not have been committed.
class Error : public StorageError {
public:
    Error(const std::string& message, std::string sqlState, bool lost, bool nothingSent = false)
        : StorageError(message), sqlState_(std::move(sqlState)), lost_(lost), nothingSent_(nothingSent) {}

    const std::string& sqlState() const { return sqlState_; }
    bool lost() const { return lost_; }
    /// Raised by a transaction's BEGIN: none of its statements reached the
    /// server, so it can be sent again on another connection.
    bool nothingSent() const { return nothingSent_; }
    /// The transaction was rolled back whole because of other transactions
    /// (a serialization failure, a deadlock, a unique key another one took
    /// first): running it again from the start gives the right answer.
    bool rolledBackByOthers() const;

private:
    std::string sqlState_;
    bool lost_;
    bool nothingSent_;
};

/// One parameter of a statement: a whole number, a text, or bytes (bytea).
class Param {
public:
    Param(std::int64_t value);                     // NOLINT: parameters convert implicitly
    Param(int value) : Param(std::int64_t{value}) {}  // NOLINT
    Param(std::string_view text);                  // NOLINT
    Param(const std::string& text) : Param(std::string_view(text)) {}  // NOLINT
    Param(const char* text) : Param(std::string_view(text)) {}          // NOLINT
    Param(const TokenHash& bytes);                 // NOLINT
    /// Bytes (bytea), which may hold any value.
    static Param bytes(std::string_view bytes);

private:
    Param() = default;

    friend class Connection;
    std::string value_;
    unsigned type_ = 0;
    int format_ = 0;
};

/// The rows of one statement, in text form.
class Result {
public:
    explicit Result(pg_result* result) : result_(result) {}
    ~Result();
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result& operator=(Result&&) = delete;
    Result(const Result&) = delete;

    int rows() const;
    int columns() const;
    bool empty() const { return rows() == 0; }
    /// Rows inserted, updated or deleted by the statement.
    std::int64_t affected() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    std::optional<std::int64_t> optionalInteger(int row, int column) const;

private:
    pg_result* result_;
};

/// How to reach the database and how long a statement may take.
struct ConnectionSettings {
    /// A libpq connection string or URI, without a password.
    std::string conninfo;
    std::chrono::milliseconds statementTimeout{5000};
    /// A transaction left open this long (a stuck client) is ended by the server.
    std::chrono::milliseconds idleInTransactionTimeout{60000};
    /// Connecting gives up after this long (a server that does not answer).
    std::chrono::seconds connectTimeout{5};
    /// `conninfo` names a pooler in transaction mode (PgBouncer), which
    /// lends a server connection for one transaction at a time: the start-up
    /// packet then carries no settings (a pooler refuses them, and would not
    /// keep them for the next transaction), so the two time-outs above are
    /// the role's (ALTER ROLE ... SET statement_timeout), and the schema
    /// steps run on `schemaConninfo` instead.
    bool throughPooler = false;
    /// A direct connection to the primary, for the schema steps; empty:
    /// `conninfo`.
    std::string schemaConninfo = {};
    /// A test's failures to order (statement_faults.h); none in the service.
    StatementFaults* faults = nullptr;
};

class Connection : public SqlStatements {
public:
    /// Connects; raises Error (lost) when the server cannot be reached or
    /// refuses, and when the database is not in UTF-8.
    explicit Connection(const ConnectionSettings& settings);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// One statement with parameters $1, $2, ...
    Result exec(const char* sql, std::span<const Param> params);
    Result exec(const char* sql, std::initializer_list<Param> params = {}) {
        return exec(sql, std::span<const Param>(params.begin(), params.size()));
    }
    /// The same, its values in their text form.
    SqlRows run(const char* sql, std::initializer_list<SqlValue> params = {}) override;
    /// Statements without parameters, separated by ";" (a schema step).
    void script(const char* sql);

    /// False when the connection is known to be gone, or the server has
    /// sent something on it while nothing was asked (its closing words
    /// after a restart): checked before each use from the pool, so that a
    /// stale connection is replaced before a request is sent on it.
    bool usable();
    bool inTransaction() const;

private:
    [[noreturn]] void fail(pg_result* result, std::string_view what);
    /// Before each statement: fails it when the test's faults say so.
    void starting();

    pg_conn* connection_ = nullptr;
    StatementFaults* faults_ = nullptr;
};

/// BEGIN with the given isolation, ROLLBACK when destroyed uncommitted.
class Transaction : public ScopedTransaction<Connection> {
public:
    enum Kind {
        ReadCommitted,     ///< each statement sees what was committed before it
        ReadOnlySnapshot,  ///< several reads that see one moment (REPEATABLE READ, READ ONLY)
    };
    /// A BEGIN that fails raises its Error marked nothingSent.
    explicit Transaction(Connection& connection, Kind kind = ReadCommitted);
};

/// Reads `conninfo` with libpq's own parser. Empty when it is a connection
/// string or URI without a password; else what is wrong with it.
std::string checkConnectionString(const std::string& conninfo);

/// Whether `conninfo` gives start-up options (`options=...`).
bool hasStartupOptions(const std::string& conninfo);

/// "database NAME on HOST", for messages; never more of the string.
std::string describeConnectionString(const std::string& conninfo);

}  // namespace server::pg
