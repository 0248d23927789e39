// The database's tables on PostgreSQL, created and brought up to date by
// the service: the same tables, rules and version numbers as on SQLite
// (sqlite_schema.h), written in PostgreSQL's own terms.
#pragma once

#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/postgres/postgres_pool.h"

namespace server::pg {

/// The version this build creates and expects.
int latestSchemaVersion();

/// The version recorded in the database; 0 for a new, empty one.
int schemaVersion(Connection& connection);

/// Applies every step after the database's version, in one transaction,
/// under an advisory lock: instances that start together take turns, and
/// the later ones find the work done. The answers' partitions of the school
/// years around now are made in the same transaction (postgres_answers.h). A database made by a newer build is
/// refused (StorageError) rather than changed.
void migrate(Connection& connection);
/// The same, up to `targetVersion` only: how a test makes a database as an
/// older build left it.
void migrate(Connection& connection, int targetVersion);

/// Brings the database that `pool` works on up to date: on a connection of
/// the pool; or, when the pool goes through a pooler, on a direct
/// connection of its own to `settings.schemaConninfo` (a schema step wants
/// the server to itself for as long as it takes, not a pooled connection
/// lent with the role's time-outs), after which one statement through the
/// pooler checks that it leads to that database, at this build's version.
void bringUpToDate(const ConnectionSettings& settings, ConnectionPool& pool);

}  // namespace server::pg
