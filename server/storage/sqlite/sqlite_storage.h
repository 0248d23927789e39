// Storage in one SQLite file inside the data folder, with a small pool of
// connections so that requests on different threads read at the same time.
// Every write goes to one writer connection on a thread of its own
// (sqlite_group_writer.h), so that writes queue in-process instead of
// sleeping in SQLite's busy handler, and writes that arrive together share
// one commit and one sync; the busy time-out still covers other processes
// (the admin command line). The rules are the storage's (database_storage.h);
// the SQL is sqlite_tables.h's.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/database_storage.h"
#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_group_writer.h"
#include "server/storage/statement_faults.h"

namespace server {

class SqliteStorage : public DatabaseStorage {
public:
    static constexpr const char* fileName = "platform.sqlite3";

    /// Opens `dataFolder`/platform.sqlite3, creating the folder (readable by
    /// its owner alone) and the database as needed, and migrates its schema.
    /// `connections` serve the reads; one more does the writes. `faults`
    /// are a test's (statement_faults.h).
    SqliteStorage(const std::filesystem::path& dataFolder, int connections, sqlite::WriteGrouping grouping = {},
                  StatementFaults* faults = nullptr);
    ~SqliteStorage() override;

    /// The writer's groups committed so far and the writes they held.
    std::pair<std::size_t, std::size_t> writeGroups() const {
        return {writer_->groupsCommitted(), writer_->writesCommitted()};
    }

protected:
    /// A read transaction on a pooled connection.
    void read(const Work& work) override;
    void readTogether(const Work& work) override { read(work); }
    /// The writer's next group; returns once it is committed.
    void write(const Work& work) override;

private:
    class Lease;

    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<std::unique_ptr<sqlite::Connection>> idle_;
    std::unique_ptr<sqlite::GroupWriter> writer_;
};

}  // namespace server
