#include "server/storage/postgres/postgres_storage.h"

#include <string>

#include "server/storage/postgres/postgres_schema.h"
#include "server/storage/tables.h"

namespace server {

using pg::Connection;
using pg::ConnectionPool;
using pg::Transaction;

namespace {

/// The counter row's statement, FOR UPDATE: the row's latest version, even
/// one committed after this transaction began, and the lock on it.
const std::string lockCounters = std::string(Tables::countersSql) + " FOR UPDATE";

/// Where PostgreSQL's SQL differs from SQLite's. Other instances write at
/// the same time: a transaction waits for another on a row it locks or on
/// an advisory lock of its own, and an insert that another transaction made
/// first is met ON CONFLICT or by its unique index.
const SqlDialect dialect{
    // By the ASCII-folded form, which is what the unique index holds
    // (postgres_schema.cpp); names in the same order as on SQLite.
    .emailUsed = "SELECT 1 FROM pupils WHERE lower(email COLLATE \"C\") = lower($1 COLLATE \"C\")",
    .pupilList = "SELECT p.id, p.user_name, p.full_name, s.code, COALESCE(c.code || '-' || c.year_code, ''),"
                 " COALESCE(p.email, '') FROM pupils p JOIN schools s ON s.id = p.school_id"
                 " LEFT JOIN classes c ON c.id = p.class_id ORDER BY lower(p.user_name COLLATE \"C\")",
    // The small look's lock is the one the folded name had before the looks.
    .lockNameLook = "SELECT pg_advisory_xact_lock(1447382092 + 2 * $2::integer, hashtext($1))",
    .lockPupil = "SELECT 1 FROM pupils WHERE id = $1 FOR UPDATE",
    .lockCounters = lockCounters.c_str(),
    // One instance at a time: the others, finding the lock taken, leave the
    // work to it. The lock is the schema's own, as the schema steps' is:
    // services in other schemas of the database purge their own ids.
    .purgeTurn = "SELECT CASE WHEN pg_try_advisory_xact_lock(1447382093, hashtext(coalesce(current_schema(), '')))"
                 " THEN 1 ELSE 0 END",
    .forgetRequestIds = "DELETE FROM report_requests WHERE ctid = ANY (ARRAY("
                        "SELECT ctid FROM report_requests WHERE stored_at < $1 LIMIT $2))",
    // A class's few thousand answers come faster from one process through
    // the indexes (pupils_by_class, then answers_by_pupil) than from the
    // plan with workers that the planner otherwise takes: 10 ms against 15
    // for a class of 40 with 200 answers each (bench_class_page).
    .beforeAnswerReads = "SET LOCAL max_parallel_workers_per_gather = 0",
};

}  // namespace

PostgresStorage::PostgresStorage(const pg::ConnectionSettings& settings, int connections)
    : pool_(settings, connections) {
    pg::bringUpToDate(settings, pool_);
}

void PostgresStorage::read(const Work& work) {
    pool_.run(ConnectionPool::Rerun::IfLost, [&](Connection& db) {
        Tables tables(db, dialect);
        work(tables);
    });
}

void PostgresStorage::readTogether(const Work& work) {
    pool_.run(ConnectionPool::Rerun::IfLost, [&](Connection& db) {
        Transaction transaction(db, Transaction::ReadOnlySnapshot);
        Tables tables(db, dialect);
        work(tables);
        transaction.commit();
    });
}

void PostgresStorage::write(const Work& work) {
    pool_.run(ConnectionPool::Rerun::OnlyIfNothingSent, [&](Connection& db) {
        Transaction transaction(db);
        Tables tables(db, dialect);
        work(tables);
        transaction.commit();
    });
}

}  // namespace server
