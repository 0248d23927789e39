// Storage on PostgreSQL, for several instances of the service sharing one
// database (docs/scale.md). The rules are the storage's (database_storage.h),
// the SQL postgres_tables.h's; here are the transactions: every write is one
// transaction at READ COMMITTED, whose rows are locked where it reads what
// it writes back, and reads that must agree share one snapshot. Parameters
// are bound, never pasted into SQL.
#pragma once

#include "server/storage/database_storage.h"
#include "server/storage/postgres/postgres_pool.h"

namespace server {

class PostgresStorage : public DatabaseStorage {
public:
    /// Connects and brings the schema up to date (see pg::bringUpToDate); raises
    /// StorageError when the database cannot be reached or is newer.
    /// `connections` is the size of the pool.
    PostgresStorage(const pg::ConnectionSettings& settings, int connections);

    /// Connections the pool has made so far.
    int connectionsMade() const { return pool_.connectionsMade(); }
    /// The pool, for what else keeps its data in this database (the login
    /// limiter's counts).
    pg::ConnectionPool& pool() { return pool_; }

protected:
    /// Each statement on its own; run again on a new connection when the
    /// connection is lost.
    void read(const Work& work) override;
    /// In one REPEATABLE READ READ ONLY transaction.
    void readTogether(const Work& work) override;
    /// In one transaction; run again when the server rolled it back because
    /// of another (a unique key taken first, a deadlock) or never got it.
    void write(const Work& work) override;

private:
    pg::ConnectionPool pool_;
};

}  // namespace server
