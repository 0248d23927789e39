/*
 * Collects the command line's choice between a data folder and a PostgreSQL connection, then opens
 * the matching storage. An empty postgres string means SQLite, and every later step decides by
 * that alone.
 */
#include "server/database_choice.h"

#include "server/data_folder.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

namespace server {

DatabaseChoice::DatabaseChoice() : dataFolder(defaultDataFolder()) {}

bool DatabaseChoice::isOption(std::string_view name) { return name == "--data" || name == "--database"; }

std::string DatabaseChoice::take(std::string_view name, const std::string& value) {
    // dataFolder starts with a default, so folderGiven is what tells that --data was really given.
    // The clash is found in either order, while repeating one option just replaces its value.
    if ((name == "--data" && !postgres.empty()) || (name == "--database" && folderGiven)) {
        return "--data and --database exclude each other";
    }
    if (name == "--data") {
        dataFolder = value;
        folderGiven = true;
        return "";
    }
    // A rejected string is not stored, so the choice stays as it was.
    if (std::string wrong = pg::checkConnectionString(value); !wrong.empty()) return "--database: " + wrong;
    postgres = value;
    return "";
}

std::string DatabaseChoice::describe() const {
    if (postgres.empty()) return "data in " + dataFolder.string();
    return pg::describeConnectionString(postgres);
}

// The grouping reaches SQLite alone; PostgreSQL takes the connection string and the number of
// connections.
std::unique_ptr<Storage> openStorage(const DatabaseChoice& choice, int connections, sqlite::WriteGrouping grouping) {
    if (choice.postgres.empty()) return std::make_unique<SqliteStorage>(choice.dataFolder, connections, grouping);
    pg::ConnectionSettings settings;
    settings.conninfo = choice.postgres;
    return std::make_unique<PostgresStorage>(settings, connections);
}

OpenedDatabase openDatabase(const DatabaseChoice& choice, int connections, const LoginLimits& limits,
                            sqlite::WriteGrouping grouping) {
    OpenedDatabase opened{openStorage(choice, connections, grouping), nullptr};
    // The login limiter lives in memory whichever database was chosen.
    opened.limiter = std::make_unique<MemoryLoginLimiter>(limits);
    return opened;
}

}  // namespace server
