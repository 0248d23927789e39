/*
 * Turns the command line's database options into an open storage and the login limiter that goes
 * with it. take() checks and keeps one option at a time and returns any complaint as text; the
 * open functions then use SQLite when both connection strings are empty and PostgreSQL otherwise.
 * A pooler without its database passes take(), since the options may come in either order, and
 * raises StorageError on opening.
 */
#include "server/storage/database_choice.h"

#include <algorithm>

#include "server/storage/data_folder.h"
#include "server/storage/postgres/postgres_login_limiter.h"
#include "server/storage/postgres/postgres_storage.h"
#include "server/storage/sqlite/sqlite_storage.h"

namespace server {

namespace {

pg::ConnectionSettings postgresSettings(const DatabaseChoice& choice) {
    pg::ConnectionSettings settings;
    settings.conninfo = choice.postgres;
    if (!choice.pooler.empty()) {
        if (choice.postgres.empty()) {
            throw StorageError("--database-pooler needs --database: the direct connection for the schema steps");
        }
        settings.conninfo = choice.pooler;
        settings.throughPooler = true;
        settings.schemaConninfo = choice.postgres;
    }
    return settings;
}

// A pooler alone counts too, so that opening reaches the check in postgresSettings rather than
// falling back to SQLite.
bool onPostgres(const DatabaseChoice& choice) { return !choice.postgres.empty() || !choice.pooler.empty(); }

}  // namespace

DatabaseChoice::DatabaseChoice() : dataFolder(defaultDataFolder()) {}

bool DatabaseChoice::isOption(std::string_view name) {
    return name == "--data" || name == "--database" || name == "--database-pooler";
}

std::string DatabaseChoice::take(std::string_view name, const std::string& value) {
    // The constructor already fills dataFolder, so only folderGiven tells that --data was used.
    // The conflict is found whichever option comes first.
    if ((name == "--data" && onPostgres(*this)) || (name != "--data" && folderGiven)) {
        return "--data and --database exclude each other";
    }
    if (name == "--data") {
        dataFolder = value;
        folderGiven = true;
        return "";
    }
    std::string option(name);
    // An empty string would be libpq's defaults, and here SQLite's mark.
    if (value.empty()) return option + " needs a connection string, such as postgresql:///velkaria";
    if (std::string wrong = pg::checkConnectionString(value); !wrong.empty()) return option + ": " + wrong;
    if (name == "--database-pooler") {
        if (pg::hasStartupOptions(value)) {
            return "--database-pooler: a pooler takes no options; set them on the role instead";
        }
        pooler = value;
    } else {
        postgres = value;
    }
    return "";
}

std::string DatabaseChoice::describe() const {
    if (!onPostgres(*this)) return "data in " + dataFolder.string();
    if (pooler.empty()) return pg::describeConnectionString(postgres);
    return pg::describeConnectionString(postgres) + ", through a pooler";
}

std::unique_ptr<Storage> openStorage(const DatabaseChoice& choice, int connections, sqlite::WriteGrouping grouping) {
    if (!onPostgres(choice)) return std::make_unique<SqliteStorage>(choice.dataFolder, connections, grouping);
    return std::make_unique<PostgresStorage>(postgresSettings(choice), connections);
}

std::size_t descriptorsKept(const DatabaseChoice& choice, int connections) {
    auto count = static_cast<std::size_t>(std::max(connections, 1));
    // The added one is the writer: 4 connections give 3 * 5 + 1 = 16 here, and 2 * 4 = 8 on
    // PostgreSQL.
    if (choice.postgres.empty()) return 3 * (count + 1) + 1;
    return 2 * count;
}

OpenedDatabase openDatabase(const DatabaseChoice& choice, int connections, const LoginLimits& limits,
                            sqlite::WriteGrouping grouping) {
    if (!onPostgres(choice)) {
        return {openStorage(choice, connections, grouping), std::make_unique<MemoryLoginLimiter>(limits)};
    }
    // Kept as its own type, not through openStorage, because the limiter needs its pool().
    // OpenedDatabase declares the storage first, so the limiter is destroyed before it.
    auto storage = std::make_unique<PostgresStorage>(postgresSettings(choice), connections);
    auto limiter = std::make_unique<PostgresLoginLimiter>(storage->pool(), limits);
    return {std::move(storage), std::move(limiter)};
}

}  // namespace server
