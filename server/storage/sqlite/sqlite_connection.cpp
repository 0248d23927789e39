/*
 * Opens a SQLite database, keeps one prepared statement per SQL text, and lends it out as a Query
 * that binds, steps and reads it. Connection::run uses the same Query to copy a whole result into
 * SqlRows, so those rows outlive the statement's use. A Query must end before the same SQL is
 * queried again, since both would share one statement, and before its Connection, which finalizes
 * it. Failed binds, steps and prepares raise StorageError through fail(), while truncateLog
 * answers false.
 */
#include "server/storage/sqlite/sqlite_connection.h"

#include <sqlite3.h>

namespace server::sqlite {

Query::Query(Connection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

Query::~Query() {
    // A reset leaves the bindings in place, so they are cleared separately; otherwise a parameter
    // left unbound next time would keep its old value instead of being NULL.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
    int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) connection_.fail(code, "bind");
    return *this;
}

Query& Query::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the first
    // step.
    int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    if (code != SQLITE_OK) connection_.fail(code, "bind");
    return *this;
}

Query& Query::bind(int index, const TokenHash& blob) {
    return bindBytes(index, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
}

Query& Query::bindBytes(int index, std::string_view bytes) {
    int code = sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) connection_.fail(code, "bind");
    return *this;
}

int Query::parameterIndex(const char* name) const { return sqlite3_bind_parameter_index(statement_, name); }

bool Query::step() {
    // Asked once per use, not per row, so a test's fault strikes before the statement has done
    // anything.
    if (!started_) {
        started_ = true;
        connection_.starting("step");
    }
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    connection_.fail(code, "step");
}

void Query::run() {
    while (step()) {
    }
}

int Query::columns() const { return sqlite3_column_count(statement_); }

bool Query::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::int64_t> Query::optionalInteger(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement_, column);
}

std::string Query::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change the
    // byte count. Taking the length from SQLite keeps zero bytes inside the text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!data) return {};
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

Connection::Connection(const std::filesystem::path& file, int busyTimeoutMillis, StatementFaults* faults)
    : busyTimeoutMillis_(busyTimeoutMillis) {
    // With NOMUTEX SQLite does not lock the connection itself, so two threads must not use it at
    // the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        // A failed open can still leave a handle that has to be closed; closing a null one does
        // nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMillis);
    try {
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
        exec("PRAGMA foreign_keys = ON");
        // 256 pages of 4 KiB: the log is copied into the database at 1 MiB
        // rather than SQLite's 4 MiB, and never left on disk larger.
        exec("PRAGMA wal_autocheckpoint = 256");
        exec("PRAGMA journal_size_limit = 1048576");
    } catch (...) {
        // A file that is not a database fails here, after the open: the
        // destructor will not run for a constructor that throws.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    faults_ = faults;
}

Connection::~Connection() {
    // sqlite3_close refuses while prepared statements remain, so they go first.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void Connection::exec(const char* sql) {
    starting("exec");
    char* error = nullptr;
    int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw StorageError("sqlite: " + message);
    }
}

Query Connection::query(const char* sql) {
    // Keyed by the SQL's text, not its address: equal text from another buffer finds the same
    // statement.
    auto found = statements_.find(std::string_view(sql));
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (code != SQLITE_OK) fail(code, "prepare");
        found = statements_.emplace(sql, statement).first;
    }
    return Query(*this, found->second);
}

SqlRows Connection::run(const char* sql, std::initializer_list<SqlValue> params) {
    Query statement = query(sql);
    int number = 0;
    for (const SqlValue& param : params) {
        std::string name = "$" + std::to_string(++number);
        // SQLite numbers named parameters by first appearance: where $2 is written before $1, $2
        // has index 1. The index is therefore looked up by name.
        int index = statement.parameterIndex(name.c_str());
        if (index == 0) throw StorageError("sqlite: the statement has no parameter " + name);
        if (param.kind() == SqlValue::Kind::integer) {
            statement.bind(index, param.integer());
        } else if (param.kind() == SqlValue::Kind::text) {
            statement.bind(index, param.text());
        } else {
            statement.bindBytes(index, param.text());
        }
    }
    // A write is done at the first step, and its count of changes is known.
    bool row = statement.step();
    // After a SELECT, changes() still holds the count of an earlier write, so the count tells
    // something only for an INSERT, UPDATE or DELETE.
    SqlRows rows(statement.columns(), changes());
    for (; row; row = statement.step()) {
        for (int column = 0; column < statement.columns(); ++column) {
            rows.add(statement.isNull(column) ? std::nullopt : std::optional(statement.text(column)));
        }
    }
    return rows;
}

std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }

// Autocommit is off from BEGIN until the transaction ends, including when SQLite rolls it back
// after an error.
bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Connection::truncateLog(int waitMillis) {
    // The checkpoint waits by the connection's busy time-out, so that is changed for this one call
    // and put back whatever the result.
    sqlite3_busy_timeout(db_, waitMillis);
    int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_, busyTimeoutMillis_);
    return code == SQLITE_OK;
}

void Connection::starting(std::string_view what) {
    if (!faults_) return;
    StatementFaults::Fault fault = faults_->next();
    if (fault == StatementFaults::Fault::none) return;
    // As a full disk or an I/O error can: the whole transaction is gone.
    if (fault == StatementFaults::Fault::transaction && inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw StorageError("sqlite " + std::string(what) + ": a fault made by a test");
}

void Connection::fail(int code, std::string_view what) const {
    throw StorageError("sqlite " + std::string(what) + ": " + sqlite3_errstr(code) + " (" +
                       sqlite3_errmsg(db_) + ")");
}

}  // namespace server::sqlite
