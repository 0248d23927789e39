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
    return settings;
}

}  // namespace

DatabaseChoice::DatabaseChoice() : dataFolder(defaultDataFolder()) {}

bool DatabaseChoice::isOption(std::string_view name) { return name == "--data" || name == "--database"; }

std::string DatabaseChoice::take(std::string_view name, const std::string& value) {
    if ((name == "--data" && !postgres.empty()) || (name == "--database" && folderGiven)) {
        return "--data and --database exclude each other";
    }
    if (name == "--data") {
        dataFolder = value;
        folderGiven = true;
        return "";
    }
    // An empty string would be libpq's defaults, and here SQLite's mark.
    if (value.empty()) return "--database needs a connection string, such as postgresql:///velkaria";
    if (std::string wrong = pg::checkConnectionString(value); !wrong.empty()) return "--database: " + wrong;
    postgres = value;
    return "";
}

std::string DatabaseChoice::describe() const {
    if (postgres.empty()) return "data in " + dataFolder.string();
    return pg::describeConnectionString(postgres);
}

std::unique_ptr<Storage> openStorage(const DatabaseChoice& choice, int connections, sqlite::WriteGrouping grouping) {
    if (choice.postgres.empty()) return std::make_unique<SqliteStorage>(choice.dataFolder, connections, grouping);
    return std::make_unique<PostgresStorage>(postgresSettings(choice), connections);
}

std::size_t descriptorsKept(const DatabaseChoice& choice, int connections) {
    auto count = static_cast<std::size_t>(std::max(connections, 1));
    if (choice.postgres.empty()) return 3 * (count + 1) + 1;
    return 2 * count;
}

OpenedDatabase openDatabase(const DatabaseChoice& choice, int connections, const LoginLimits& limits,
                            sqlite::WriteGrouping grouping) {
    if (choice.postgres.empty()) {
        return {openStorage(choice, connections, grouping), std::make_unique<MemoryLoginLimiter>(limits)};
    }
    auto storage = std::make_unique<PostgresStorage>(postgresSettings(choice), connections);
    auto limiter = std::make_unique<PostgresLoginLimiter>(storage->pool(), limits);
    return {std::move(storage), std::move(limiter)};
}

}  // namespace server
