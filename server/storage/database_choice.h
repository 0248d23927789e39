// Where the service keeps its data: one SQLite file in a folder (the
// default, for a school's own machine) or a PostgreSQL database shared by
// several instances. The serve command and the admin commands read the same
// options and open the storage the same way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/rules/login_limiter.h"
#include "server/storage/sqlite/sqlite_group_writer.h"
#include "server/storage/storage.h"

namespace server {

struct DatabaseChoice {
    std::filesystem::path dataFolder;
    /// A libpq connection string or URI; empty for SQLite in `dataFolder`.
    std::string postgres;
    /// A pooler in transaction mode (PgBouncer) in front of `postgres`'s
    /// server: the service's connections go through it, the schema steps
    /// straight to `postgres`. Empty: none.
    std::string pooler;
    bool folderGiven = false;

    /// The default: SQLite in the user's data folder.
    DatabaseChoice();

    /// True for the options this reads: --data, --database and
    /// --database-pooler.
    static bool isOption(std::string_view name);
    /// Takes `--data DIR`, `--database CONNINFO` or `--database-pooler
    /// CONNINFO`. Empty when taken, else what is wrong: --data beside a
    /// database, not a connection string, one that holds a password (the
    /// command line is public on this machine), or a pooler's with options
    /// (a pooler takes none).
    std::string take(std::string_view name, const std::string& value);

    /// "data in DIR" or "PostgreSQL database NAME on HOST", for messages.
    std::string describe() const;
};

/// Opens the storage chosen, with `connections` to the database (the
/// readers' pool on SQLite, the whole pool on PostgreSQL); raises
/// StorageError when it cannot, and when a pooler is given without the
/// database behind it. `grouping` is how SQLite groups its writes.
std::unique_ptr<Storage> openStorage(const DatabaseChoice& choice, int connections,
                                     sqlite::WriteGrouping grouping = {});

/// The file descriptors the storage keeps open with `connections` (as
/// openStorage takes them): on SQLite each reader's and the writer's
/// database file and write-ahead log, room for a temporary file of a sort
/// each, and the shared-memory index; on PostgreSQL each connection's
/// socket, and room for a second while a lost one is replaced.
std::size_t descriptorsKept(const DatabaseChoice& choice, int connections);

/// The storage and where the login limiter keeps its counts: in this
/// process beside SQLite, whose file one service owns; in the database on
/// PostgreSQL, so that every instance sharing it sees every failure.
struct OpenedDatabase {
    std::unique_ptr<Storage> storage;
    std::unique_ptr<LoginLimiter> limiter;
};

OpenedDatabase openDatabase(const DatabaseChoice& choice, int connections, const LoginLimits& limits,
                            sqlite::WriteGrouping grouping = {});

}  // namespace server
