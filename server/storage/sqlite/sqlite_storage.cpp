#include "server/storage/sqlite/sqlite_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/storage/data_folder.h"
#include "server/storage/sqlite/sqlite_schema.h"
#include "server/storage/tables.h"

namespace server {

using sqlite::Connection;
using sqlite::Transaction;

/// A connection taken from the pool, given back when the lease ends.
class SqliteStorage::Lease {
public:
    explicit Lease(SqliteStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.poolMutex_);
        owner_.poolFreed_.wait(lock, [&] { return !owner_.idle_.empty(); });
        connection_ = std::move(owner_.idle_.back());
        owner_.idle_.pop_back();
    }
    ~Lease() {
        {
            std::lock_guard lock(owner_.poolMutex_);
            owner_.idle_.push_back(std::move(connection_));
        }
        owner_.poolFreed_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() { return *connection_; }

private:
    SqliteStorage& owner_;
    std::unique_ptr<Connection> connection_;
};

namespace {

/// Creates the folder and an empty database file readable by the owner
/// alone; SQLite gives its -wal and -shm files the same permissions.
void prepareFiles(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (std::error_code error = createPrivateFolder(folder)) {
        throw StorageError("cannot create " + folder.string() + ": " + error.message());
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StorageError("cannot open " + file.string() + ": " + std::strerror(errno));
    ::close(fd);
}

constexpr int busyTimeoutMillis = 5000;

/// Where SQLite's SQL differs from PostgreSQL's. One connection does every
/// write, so a write never waits for another: nothing to lock.
const SqlDialect dialect{
    // The column compares without regard to ASCII case (NOCASE), and so
    // does the order of its names.
    .emailUsed = "SELECT 1 FROM pupils WHERE email = $1",
    .pupilList = "SELECT p.id, p.user_name, p.full_name, s.code, COALESCE(c.code || '-' || c.year_code, ''),"
                 " COALESCE(p.email, '') FROM pupils p JOIN schools s ON s.id = p.school_id"
                 " LEFT JOIN classes c ON c.id = p.class_id ORDER BY p.user_name",
    .lockNameLook = nullptr,
    .lockPupil = nullptr,
    .lockCounters = nullptr,
    .purgeTurn = nullptr,
    .forgetRequestIds = "DELETE FROM report_requests WHERE rowid IN"
                        " (SELECT rowid FROM report_requests WHERE stored_at < $1 LIMIT $2)",
};

}  // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& dataFolder, int connections,
                             sqlite::WriteGrouping grouping, StatementFaults* faults) {
    auto file = dataFolder / fileName;
    prepareFiles(dataFolder, file);
    auto first = std::make_unique<Connection>(file, busyTimeoutMillis, faults);
    {
        auto mode = first->query("PRAGMA journal_mode");
        if (!mode.step() || mode.text(0) != "wal") {
            throw StorageError("the file system of " + dataFolder.string() +
                               " does not support SQLite's write-ahead log");
        }
    }
    sqlite::migrate(*first);
    writer_ = std::make_unique<sqlite::GroupWriter>(std::move(first), grouping);
    for (int i = 0; i < std::max(1, connections); ++i) {
        idle_.push_back(std::make_unique<Connection>(file, busyTimeoutMillis, faults));
    }
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::read(const Work& work) {
    Lease lease(*this);
    Transaction transaction(*lease, Transaction::Read);
    Tables tables(*lease, dialect);
    work(tables);
    transaction.commit();
}

void SqliteStorage::write(const Work& work) {
    writer_->run([&](Connection& db) {
        Tables tables(db, dialect);
        work(tables);
    });
}

}  // namespace server
