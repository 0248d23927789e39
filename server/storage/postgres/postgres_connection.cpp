/*
 * Turns libpq's C calls into objects that own their handles and report failures as exceptions. A
 * Connection merges defaults, connection string and PGOPTIONS into one keyword list, connects, and
 * accepts only a UTF8 database. Statements go out through exec with bound Params, or through
 * script as plain SQL; exec's rows come back in a Result, which run copies into SqlRows. Both
 * paths first pass starting(), where a test can order a failure, and hand an unsuccessful result
 * to fail(), which throws an Error saying whether the connection was lost. The functions at the
 * end parse connection strings without connecting.
 */
#include "server/storage/postgres/postgres_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <cstdlib>
#include <memory>

namespace server::pg {

namespace {

// Type ids of the parameters, so that the server never has to guess them.
constexpr unsigned int8Type = 20;
constexpr unsigned textType = 25;
constexpr unsigned byteaType = 17;

// Tells a lost connection from a failed statement by SQLSTATE: "08006" is true, while "57014", a
// cancelled statement, is false, because the connection survives it.
bool isConnectionState(std::string_view state) {
    // Class 08: connection exceptions; 57P01-57P03: the server shutting
    // down, crashed, or not yet taking connections.
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

// libpq ends its messages with a newline, which would break up the text that fail() builds around
// them; a null message becomes an empty one.
std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Owns the option array libpq allocates, hence no copies: two owners would free it twice. After a
// failed parse `options` is null, `error` says why, and value() finds nothing.
struct ParsedOptions {
    PQconninfoOption* options = nullptr;
    std::string error;

    explicit ParsedOptions(const std::string& conninfo) {
        char* message = nullptr;
        // The array lists the keywords libpq knows, and `val` stays null for those the string does
        // not give; defaults and environment variables are not filled in.
        options = PQconninfoParse(conninfo.c_str(), &message);
        if (!options) {
            error = message ? trimmed(message) : "out of memory";
            if (message) PQfreemem(message);
        }
    }
    // PQconninfoFree accepts null, so a failed parse needs no case of its own.
    ~ParsedOptions() { PQconninfoFree(options); }
    ParsedOptions(const ParsedOptions&) = delete;
    ParsedOptions& operator=(const ParsedOptions&) = delete;

    /// The value given for `keyword`, or nullptr.
    const char* value(std::string_view keyword) const {
        for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
            if (keyword == option->keyword) return option->val;
        }
        return nullptr;
    }
};

}  // namespace

bool Error::rolledBackByOthers() const {
    // serialization_failure, deadlock_detected, unique_violation
    return sqlState_ == "40001" || sqlState_ == "40P01" || sqlState_ == "23505";
}

// Sent as decimal text (format 0) under a declared type of int8, so byte order does not matter.
Param::Param(std::int64_t value) : value_(std::to_string(value)), type_(int8Type), format_(0) {}

Param::Param(std::string_view text) : value_(text), type_(textType), format_(0) {
    // libpq reads a text parameter up to its first NUL; the server could
    // never store one anyway.
    if (value_.find('\0') != std::string::npos) throw StorageError("a text with a NUL character");
}

Param::Param(const TokenHash& bytes)
    : Param(Param::bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {}

// Format 1 is libpq's binary form: the bytes travel as they are, with their length, so a zero byte
// neither ends them nor needs escaping.
Param Param::bytes(std::string_view bytes) {
    Param param;
    param.value_ = bytes;
    param.type_ = byteaType;
    param.format_ = 1;
    return param;
}

// A moved-from Result holds null, which PQclear ignores.
Result::~Result() { PQclear(result_); }

int Result::rows() const { return PQntuples(result_); }

int Result::columns() const { return PQnfields(result_); }

// libpq gives the count as text, and an empty text for commands that count no rows, such as BEGIN;
// from_chars then leaves the 0.
std::int64_t Result::affected() const {
    const char* count = PQcmdTuples(result_);
    std::int64_t value = 0;
    std::from_chars(count, count + std::char_traits<char>::length(count), value);
    return value;
}

bool Result::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

// NULL reads as an empty string here; ask isNull first where the difference matters.
std::string Result::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t Result::integer(int row, int column) const {
    const char* text = PQgetvalue(result_, row, column);
    const char* end = text + PQgetlength(result_, row, column);
    std::int64_t value = 0;
    auto [stop, error] = std::from_chars(text, end, value);
    // The whole text must be one number that fits: "12" passes, while "12.5" stops at the point
    // and raises. So does NULL, which libpq gives as an empty text; optionalInteger is for columns
    // that may hold it.
    if (error != std::errc() || stop != end) throw StorageError("postgresql: not a whole number in a result");
    return value;
}

std::optional<std::int64_t> Result::optionalInteger(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    return integer(row, column);
}

Connection::Connection(const ConnectionSettings& settings) {
    ParsedOptions given(settings.conninfo);
    // Not marked lost, since connecting again with the same string would fail the same way.
    if (!given.options) throw Error("postgresql: " + given.error, "", false);

    // Our defaults first, then what the connection string gives (which
    // wins), then what the service cannot work without. The session's
    // time-outs go in the start-up options, ahead of any the string brings.
    std::vector<std::string> keywords = {"application_name", "connect_timeout", "tcp_user_timeout"};
    // Values pair with keywords by position, so both vectors must grow together. libpq keeps the
    // last value of a repeated keyword: a connect_timeout of 5 here and 10 from the string gives
    // 10.
    std::vector<std::string> values = {"velkaria-server", std::to_string(settings.connectTimeout.count()), "10000"};
    std::string options = "-c statement_timeout=" + std::to_string(settings.statementTimeout.count()) +
                          " -c idle_in_transaction_session_timeout=" +
                          std::to_string(settings.idleInTransactionTimeout.count());
    // Passing "options" ourselves hides PGOPTIONS from libpq, so it is read
    // here, where libpq would read it: when the string gives none.
    const char* fromEnvironment = given.value("options") ? nullptr : std::getenv("PGOPTIONS");
    // Any options in the string are refused, but a PGOPTIONS that is set and empty passes, as it
    // asks for nothing.
    if (settings.throughPooler && (given.value("options") || (fromEnvironment && *fromEnvironment))) {
        throw Error("postgresql: a pooler takes no start-up options (the connection string's options or "
                    "PGOPTIONS): set them on the role instead",
                    "", false);
    }
    if (fromEnvironment) options += std::string(" ") + fromEnvironment;
    for (const PQconninfoOption* option = given.options; option->keyword; ++option) {
        if (!option->val) continue;
        std::string keyword = option->keyword;
        if (keyword == "options") {
            // Joined to ours instead of copied as a keyword, since the later of two "options"
            // entries would replace the earlier. The server applies the settings from left to
            // right, so a statement_timeout given here overrides the one at the front.
            options += std::string(" ") + option->val;
            continue;
        }
        if (keyword == "client_encoding") continue;
        keywords.push_back(keyword);
        values.push_back(option->val);
    }
    if (!settings.throughPooler) {
        keywords.push_back("options");
        values.push_back(options);
    }
    // Added last so that it wins, also over PGCLIENTENCODING: texts cross the connection as UTF-8
    // both ways.
    keywords.push_back("client_encoding");
    values.push_back("UTF8");

    // The pointers are taken only now that both vectors are complete; growing a vector moves its
    // strings and could leave earlier pointers dangling. libpq finds the end of the arrays by the
    // closing null.
    std::vector<const char*> keywordPointers, valuePointers;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        keywordPointers.push_back(keywords[i].c_str());
        valuePointers.push_back(values[i].c_str());
    }
    keywordPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);
    // The final 0 keeps libpq from expanding dbname as a connection string of its own; the string
    // has been parsed already.
    connection_ = PQconnectdbParams(keywordPointers.data(), valuePointers.data(), 0);
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        std::string message = connection_ ? trimmed(PQerrorMessage(connection_)) : "out of memory";
        // libpq returns an object even when connecting fails, and a constructor that throws never
        // reaches the destructor, so it is freed here, after its message has been copied.
        PQfinish(connection_);
        connection_ = nullptr;
        throw Error("postgresql: cannot connect: " + message, "08001", true);
    }
    // Notices ("already exists, skipping") are for people at a prompt.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
    const char* encoding = PQparameterStatus(connection_, "server_encoding");
    if (!encoding || std::string_view(encoding) != "UTF8") {
        // Copied before PQfinish, because `encoding` points into memory the connection owns.
        std::string name = encoding ? encoding : "unknown";
        PQfinish(connection_);
        connection_ = nullptr;
        throw Error("postgresql: the database is in " + name + ", not UTF8", "", false);
    }
    faults_ = settings.faults;
}

Connection::~Connection() { PQfinish(connection_); }

// The arrays borrow the Params' memory, which has to last only until PQexecParams returns. The
// final 0 asks for results in text form, which Result's readers rely on.
Result Connection::exec(const char* sql, std::span<const Param> params) {
    starting();
    std::vector<const char*> values;
    std::vector<unsigned> types;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& param : params) {
        values.push_back(param.value_.c_str());
        types.push_back(param.type_);
        lengths.push_back(static_cast<int>(param.value_.size()));
        formats.push_back(param.format_);
    }
    PGresult* result = PQexecParams(connection_, sql, static_cast<int>(params.size()), types.data(), values.data(),
                                    lengths.data(), formats.data(), 0);
    // A null result means libpq could not even produce one (out of memory, or nothing could be
    // sent); it counts as a failure, and fail() copes with the null.
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // fail() takes over the result and does not return, so the Result below only ever owns a
    // successful one.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "statement");
    return Result(result);
}

SqlRows Connection::run(const char* sql, std::initializer_list<SqlValue> params) {
    std::vector<Param> bound;
    bound.reserve(params.size());
    for (const SqlValue& param : params) {
        if (param.kind() == SqlValue::Kind::integer) {
            bound.emplace_back(param.integer());
        } else if (param.kind() == SqlValue::Kind::text) {
            bound.emplace_back(param.text());
        } else {
            bound.push_back(Param::bytes(param.text()));
        }
    }
    Result result = exec(sql, bound);
    SqlRows rows(result.columns(), result.affected());
    for (int row = 0; row < result.rows(); ++row) {
        for (int column = 0; column < result.columns(); ++column) {
            // Cells go in row by row, from left to right, with NULL as nullopt so that it stays
            // distinct from an empty text.
            rows.add(result.isNull(row, column) ? std::nullopt : std::optional(result.text(row, column)));
        }
    }
    return rows;
}

// PQexec, unlike PQexecParams, accepts several statements in one string. It stops at the first
// that fails, and outside an explicit transaction the server runs them as a single one.
void Connection::script(const char* sql) {
    starting();
    PGresult* result = PQexec(connection_, sql);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "script");
    PQclear(result);
}

// Runs before the real statement is sent; an ordered fault leaves by exception, so that statement
// never reaches the server.
void Connection::starting() {
    if (!faults_ || faults_->next() == StatementFaults::Fault::none) return;
    // Failed by the server, as a statement fails there: with an error of
    // its own (an I/O error), which aborts the transaction it was in.
    fail(PQexec(connection_, "DO $$ BEGIN RAISE EXCEPTION 'a fault made by a test' USING ERRCODE = '58030'; END $$"),
         "statement");
}

bool Connection::usable() {
    // PQstatus knows only what earlier calls found out, hence the look at the socket below. A
    // connection still inside a transaction is turned down too.
    if (PQstatus(connection_) != CONNECTION_OK || PQtransactionStatus(connection_) != PQTRANS_IDLE) return false;
    pollfd socket{PQsocket(connection_), POLLIN, 0};
    // An idle connection has nothing to read unless the server is closing it.
    return ::poll(&socket, 1, 0) == 0;
}

bool Connection::inTransaction() const {
    auto status = PQtransactionStatus(connection_);
    // INERROR counts as well: after a failed statement the transaction stays open, refusing
    // further work, until it is rolled back.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void Connection::fail(PGresult* result, std::string_view what) {
    // Frees the result when the throw below leaves the function. The fields read from it point
    // into its memory, so they are copied into strings first.
    std::unique_ptr<PGresult, decltype(&PQclear)> owned(result, &PQclear);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // The primary message alone: the detail may quote a row's values.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a result, or for an error libpq raised itself, there may be no primary field; the
    // connection's own message stands in.
    std::string message = primary ? trimmed(primary) : trimmed(PQerrorMessage(connection_));
    std::string sqlState = state ? state : "";
    // Both signs are needed: a server shutting down can report 57P01 while the socket still looks
    // healthy, and a broken network leaves no SQLSTATE at all.
    bool lost = PQstatus(connection_) == CONNECTION_BAD || isConnectionState(sqlState);
    throw Error("postgresql " + std::string(what) + ": " + message + (sqlState.empty() ? "" : " (" + sqlState + ")"),
                sqlState, lost);
}

// The try stands around the initialiser list because BEGIN fails inside the base class's
// constructor, where a try in the body could not catch it. The Error is raised anew with the same
// message, state and lost flag, now marked nothingSent.
Transaction::Transaction(Connection& connection, Kind kind) try
    : ScopedTransaction(connection,
                        kind == ReadOnlySnapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN") {
} catch (const Error& error) {
    throw Error(error.what(), error.sqlState(), error.lost(), true);
}

// Looks at the string alone, so a password from PGPASSWORD or a password file is no objection.
std::string checkConnectionString(const std::string& conninfo) {
    ParsedOptions parsed(conninfo);
    if (!parsed.options) return "not a PostgreSQL connection string or URI: " + parsed.error;
    if (parsed.value("password")) {
        return "the connection string holds a password, which anyone on this machine can read in the list of "
               "processes; put it in ~/.pgpass (or the file PGPASSFILE names) or in PGPASSWORD instead";
    }
    return "";
}

// A string that does not parse gives false, as does an empty options value; checkConnectionString
// is the one that reports a bad string.
bool hasStartupOptions(const std::string& conninfo) {
    ParsedOptions parsed(conninfo);
    const char* options = parsed.value("options");
    return options && *options;
}

// Built from the database name and host only: "host=db1 dbname=school user=app" gives "PostgreSQL
// database school on db1". hostaddr is used only when host is not given, and a string that does
// not parse yields the two default phrases.
std::string describeConnectionString(const std::string& conninfo) {
    ParsedOptions parsed(conninfo);
    const char* name = parsed.value("dbname");
    const char* host = parsed.value("host");
    if (!host) host = parsed.value("hostaddr");
    return std::string("PostgreSQL database ") + (name && *name ? name : "(default)") + " on " +
           (host && *host ? host : "the default socket");
}

}  // namespace server::pg
