/*
 * Gives a storage test a database of its own and the means to look at it from outside the storage.
 * On SQLite that is a temporary folder, on PostgreSQL a randomly named schema on a server that a
 * shell script starts and stops. The script leaves a record file, from which the connection
 * strings are read; the schema's search path is then added to one of them, so later connections
 * land in that schema by themselves. Snapshots, raw SQL and sequence rewinding open short-lived
 * connections beside the storage under test.
 */
#include "test_database.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <random>

#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/postgres/postgres_schema.h"
#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_schema.h"
#include "server/storage/postgres/postgres_storage.h"
#include "server/storage/sqlite/sqlite_storage.h"

namespace server::testing {

namespace {

/// Runs the throwaway server's script; raises when it fails.
void runScript(const std::string& command, const std::filesystem::path& record) {
    pid_t child = fork();
    if (child == 0) {
        execl("/bin/bash", "bash", VELKARIA_THROWAWAY_POSTGRES, command.c_str(), record.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the exit handlers or
        // flushing the stream buffers it inherited from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A script killed by a signal counts as failed too; WEXITSTATUS has a meaning only after a
    // normal exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(std::string(VELKARIA_THROWAWAY_POSTGRES) + " " + command + " failed");
    }
}

std::string sqliteSnapshot(const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    auto file = folder / SqliteStorage::fileName;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close(db);
        return "<cannot open>";
    }
    std::string out;
    // Gives one string per row, with "|" after each column: the values 7, NULL and the single byte
    // 0a become "7|NULL|\x0a|".
    auto dump = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        std::vector<std::string> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_BLOB) {
                    // In hex, as PostgreSQL writes its bytes.
                    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, i));
                    row += "\\x";
                    for (int b = 0; b < sqlite3_column_bytes(statement, i); ++b) {
                        static constexpr char digits[] = "0123456789abcdef";
                        // The high half of the byte comes first: 175 gives 175 >> 4 = 10, "a",
                        // then 175 & 15 = 15, "f".
                        row += digits[bytes[b] >> 4];
                        row += digits[bytes[b] & 15];
                    }
                    row += "|";
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                // The length is asked for after the text, since fetching the text may convert the
                // value; using it keeps text that holds a zero byte whole.
                row += (text ? std::string(text, sqlite3_column_bytes(statement, i)) : "NULL") + "|";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    };
    for (const std::string& table : dump("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        // The names come through dump as well, so the "|" after the only column is cut off again.
        std::string name = table.substr(0, table.size() - 1);
        out += "[" + name + "]\n";
        for (const std::string& row : dump("SELECT * FROM \"" + name + "\" ORDER BY rowid")) out += row + "\n";
    }
    sqlite3_close(db);
    return out;
}

std::string postgresSnapshot(const std::string& conninfo, bool loginCounts) {
    pg::Connection db({conninfo});
    pg::Result tables = db.exec("SELECT table_name FROM information_schema.tables"
                                " WHERE table_schema = current_schema() AND (table_name <> 'login_failures' OR $1 = 'yes')"
                                " ORDER BY table_name",
                                {loginCounts ? "yes" : "no"});
    std::string out;
    for (int t = 0; t < tables.rows(); ++t) {
        std::string name = tables.text(t, 0);
        out += "[" + name + "]\n";
        // A row's text form holds every column; sorted, as there is no rowid.
        std::string sql = "SELECT r::text FROM \"" + name + "\" r ORDER BY 1";
        pg::Result rows = db.exec(sql.c_str());
        for (int r = 0; r < rows.rows(); ++r) out += rows.text(r, 0) + "\n";
    }
    return out;
}

}  // namespace

// GoogleTest accepts only letters, digits and underscores in these names.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// GoogleTest finds this through the namespace of Backend and uses it when it prints a test's
// parameter.
void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL"); }

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaria-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so it needs a writable string, which
    // afterwards holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ThrowawayPostgres::ThrowawayPostgres() : folder_(std::make_unique<TempFolder>()), owned_(true) {
    record_ = folder_->path() / "record";
    runScript("start", record_);
    readRecord();
}

// Attaches to a server that is already running; without ownership the destructor leaves it
// running.
ThrowawayPostgres::ThrowawayPostgres(std::filesystem::path record, bool owned)
    : record_(std::move(record)), owned_(owned) {
    readRecord();
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (!owned_) return;
    try {
        // The folder with the record is a member, deleted only after this body, so the script can
        // still read the record.
        runScript("stop", record_);
    } catch (const std::exception&) {
        // Left for the system's temporary folder to clear.
    }
}

ThrowawayPostgres& ThrowawayPostgres::shared() {
    // Made on the first call and kept until the process ends. If starting fails, the exception
    // leaves the static unset and the next call tries again.
    static std::unique_ptr<ThrowawayPostgres> server = [] {
        const char* record = std::getenv("VELKARIA_TEST_POSTGRES");
        // An empty variable counts as unset. Plain new is needed because make_unique cannot reach
        // the private constructor.
        if (record && *record) return std::unique_ptr<ThrowawayPostgres>(new ThrowawayPostgres(record, false));
        return std::make_unique<ThrowawayPostgres>();
    }();
    return *server;
}

void ThrowawayPostgres::readRecord() {
    std::ifstream in(record_);
    std::string folder;
    // The first line is read only to get past it. The second must not be empty; the third must
    // exist but may be empty.
    if (!std::getline(in, folder) || !std::getline(in, conninfo_) || conninfo_.empty() ||
        !std::getline(in, poolerConninfo_)) {
        throw std::runtime_error("no PostgreSQL server for the tests: cannot read " + record_.string());
    }
}

// The record is not read again, so the connection strings stay those read at construction.
void ThrowawayPostgres::restart() { runScript("restart", record_); }

void ThrowawayPostgres::crash() { runScript("crash", record_); }

void ThrowawayPostgres::resume() { runScript("resume", record_); }

TestDatabase::TestDatabase(Backend backend, ThrowawayPostgres* server) : backend_(backend) {
    if (backend_ == Backend::Sqlite) {
        folder_ = std::make_unique<TempFolder>();
        return;
    }
    // The shared server is asked for only here, so SQLite tests never start one. A server passed
    // in must outlive this object.
    server_ = server ? server : &ThrowawayPostgres::shared();
    std::random_device random;
    char name[24];
    // Needs 5 + 8 + 8 characters and the closing zero, 22 of the 24 bytes. Lower-case letters and
    // digits let the name stand unquoted in SQL.
    std::snprintf(name, sizeof name, "test_%08x%08x", random(), random());
    schema_ = name;
    pg::Connection({server_->conninfo()}).exec(("CREATE SCHEMA " + schema_).c_str());
    // libpq passes the option to the server at connection, so unqualified table names and
    // current_schema() mean this schema.
    conninfo_ = server_->conninfo() + " options='-csearch_path=" + schema_ + "'";
}

TestDatabase::~TestDatabase() {
    // Empty on SQLite, where the folder member removes the files.
    if (schema_.empty()) return;
    try {
        // CASCADE takes the tables along; PostgreSQL refuses to drop a schema that still holds
        // any.
        pg::Connection({server_->conninfo()}).exec(("DROP SCHEMA " + schema_ + " CASCADE").c_str());
    } catch (const std::exception&) {
        // The server is gone; its folder goes with it.
    }
}

DatabaseChoice TestDatabase::choice() const {
    DatabaseChoice choice;
    if (folder_) {
        choice.dataFolder = folder_->path();
    } else {
        choice.postgres = conninfo_;
    }
    return choice;
}

std::vector<std::string> TestDatabase::arguments() const {
    if (folder_) return {"--data", folder_->path().string()};
    return {"--database", conninfo_};
}

std::unique_ptr<Storage> TestDatabase::open(int connections) const { return openStorage(choice(), connections); }

std::unique_ptr<Storage> TestDatabase::open(int connections, StatementFaults& faults) const {
    if (folder_) return std::make_unique<SqliteStorage>(folder_->path(), connections, sqlite::WriteGrouping{}, &faults);
    pg::ConnectionSettings settings = postgresSettings();
    settings.faults = &faults;
    return std::make_unique<PostgresStorage>(settings, connections);
}

void TestDatabase::createAtVersion(int version) const {
    if (folder_) {
        sqlite::Connection db(folder_->path() / SqliteStorage::fileName);
        sqlite::migrate(db, version);
    } else {
        pg::Connection db({conninfo_});
        pg::migrate(db, version);
    }
}

void TestDatabase::execute(const std::string& sql, const std::vector<std::string>& texts) const {
    if (folder_) {
        // SQLite numbers "$1", "$2" by where they first stand, as PostgreSQL does.
        sqlite::Connection db(folder_->path() / SqliteStorage::fileName);
        auto query = db.query(sql.c_str());
        // Indexes start at 1, so texts[0] goes to the first parameter; the SQL must therefore
        // mention $1 before $2.
        for (std::size_t i = 0; i < texts.size(); ++i) query.bind(static_cast<int>(i) + 1, texts[i]);
        query.run();
    } else {
        std::vector<pg::Param> params(texts.begin(), texts.end());
        pg::Connection({conninfo_}).exec(sql.c_str(), params);
    }
}

std::string TestDatabase::snapshot(bool loginCounts) const {
    // The flag changes nothing on SQLite.
    return folder_ ? sqliteSnapshot(folder_->path()) : postgresSnapshot(conninfo_, loginCounts);
}

std::vector<std::string> TestDatabase::sequences() const {
    if (folder_) return {};
    pg::Connection db({conninfo_});
    // Each row is a finished setval statement. A sequence at 7 gives "7, true", so the next number
    // is 8; an unused one starting at 1 gives "1, false", so the next is 1 itself.
    pg::Result rows = db.exec("SELECT format('SELECT setval(%L, %s, %s)', quote_ident(schemaname) || '.' ||"
                              " quote_ident(sequencename), coalesce(last_value, start_value), CASE WHEN last_value IS NULL THEN 'false' ELSE 'true' END)"
                              " FROM pg_sequences WHERE schemaname = current_schema()");
    std::vector<std::string> saved;
    for (int row = 0; row < rows.rows(); ++row) saved.push_back(rows.text(row, 0));
    return saved;
}

void TestDatabase::rewindSequences(const std::vector<std::string>& saved) const {
    if (saved.empty()) return;
    pg::Connection db({conninfo_});
    // Rewind only when no row numbered since the save was kept, or the same numbers are handed out
    // twice.
    for (const std::string& sql : saved) db.exec(sql.c_str());
}

}  // namespace server::testing
