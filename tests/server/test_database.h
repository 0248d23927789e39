// The databases the service's tests run on: every test that touches storage
// runs once on SQLite and once on PostgreSQL. The PostgreSQL server is a
// throwaway one (scripts/throwaway-postgres.sh): the one the test command
// started for the whole run, whose record VELKARIA_TEST_POSTGRES names, or
// else one this process starts for itself and stops at its end. When none
// can be started the PostgreSQL tests fail; they are never skipped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/database_choice.h"
#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/statement_faults.h"
#include "server/storage/storage.h"

namespace server::testing {

enum class Backend { Sqlite, Postgres };

/// "SQLite" or "PostgreSQL", for the names of parameterised tests.
std::string backendName(const ::testing::TestParamInfo<Backend>& info);
void PrintTo(Backend backend, std::ostream* out);

/// Both backends, for INSTANTIATE_TEST_SUITE_P.
#define ON_BOTH_BACKENDS(suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Storage, suite,                                                         \
                             ::testing::Values(::server::testing::Backend::Sqlite,                   \
                                               ::server::testing::Backend::Postgres),                \
                             ::server::testing::backendName)

/// A folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A PostgreSQL server in a temporary folder, on a Unix socket there.
class ThrowawayPostgres {
public:
    /// Starts a server of its own, stopped and removed when destroyed.
    ThrowawayPostgres();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    /// The server the tests share (see above); raises when there is none.
    static ThrowawayPostgres& shared();

    const std::string& conninfo() const { return conninfo_; }
    /// Its PgBouncer in transaction mode (throwaway-postgres.sh), to the
    /// database "postgres"; " dbname=NAME" added leads to another.
    const std::string& poolerConninfo() const { return poolerConninfo_; }
    /// Stops the server at once, as a crash would, and starts it again.
    void restart();
    /// The same in two halves, for what happens in between.
    void crash();
    void resume();

private:
    explicit ThrowawayPostgres(std::filesystem::path record, bool owned);
    void readRecord();

    std::unique_ptr<TempFolder> folder_;
    std::filesystem::path record_;
    bool owned_;
    std::string conninfo_;
    std::string poolerConninfo_;
};

/// A new, empty database for one test: a folder for SQLite, a schema of its
/// own on a PostgreSQL server, dropped at the end.
class TestDatabase {
public:
    /// On the shared PostgreSQL server unless `server` is given.
    explicit TestDatabase(Backend backend, ThrowawayPostgres* server = nullptr);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return backend_; }
    DatabaseChoice choice() const;
    /// The command line's words for it: --data DIR or --database CONNINFO.
    std::vector<std::string> arguments() const;
    /// The PostgreSQL connection string of this test's schema ("" on SQLite).
    const std::string& conninfo() const { return conninfo_; }
    /// That schema's name, and the server's own connection string.
    const std::string& schema() const { return schema_; }
    const std::string& serverConninfo() const { return server_->conninfo(); }

    std::unique_ptr<Storage> open(int connections = 4) const;
    /// The same, its connections failing the statements `faults` names.
    std::unique_ptr<Storage> open(int connections, StatementFaults& faults) const;
    /// The settings of this test's schema, for PostgreSQL's own classes.
    pg::ConnectionSettings postgresSettings() const { return {conninfo_}; }
    /// Makes the database's tables as a build of `version` left them.
    void createAtVersion(int version) const;
    /// Runs SQL that both databases understand, outside the storage, with
    /// texts bound to $1, $2, ...
    void execute(const std::string& sql, const std::vector<std::string>& texts = {}) const;
    /// Every row of every table, as text: equal snapshots mean that nothing
    /// was stored, changed or deleted. The login limiter's counts, which
    /// beside SQLite live in the service's memory, only when asked for.
    std::string snapshot(bool loginCounts = false) const;
    /// Where PostgreSQL's sequences stand, and setting them back there. A
    /// sequence is outside transactions: an insert that was rolled back has
    /// still used its number. Nothing on SQLite, whose ids follow the rows.
    std::vector<std::string> sequences() const;
    void rewindSequences(const std::vector<std::string>& saved) const;

private:
    Backend backend_;
    std::unique_ptr<TempFolder> folder_;
    ThrowawayPostgres* server_ = nullptr;
    std::string schema_;
    std::string conninfo_;
};

}  // namespace server::testing
