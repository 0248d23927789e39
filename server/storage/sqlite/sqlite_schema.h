// The database's tables, created and brought up to date by the service.
#pragma once

#include "server/storage/sqlite/sqlite_connection.h"

namespace server::sqlite {

/// The version this build creates and expects.
int latestSchemaVersion();

/// The version recorded in the database; 0 for a new, empty file.
int schemaVersion(Connection& connection);

/// Applies every step after the database's version, in one write
/// transaction. A database made by a newer build is refused (StorageError)
/// rather than changed.
void migrate(Connection& connection);
/// The same, up to `targetVersion` only: how a test makes a database as an
/// older build left it.
void migrate(Connection& connection, int targetVersion);

}  // namespace server::sqlite
