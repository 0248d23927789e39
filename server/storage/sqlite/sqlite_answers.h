// The answers table on SQLite: the row a report adds, inside the report's
// savepoint of the writer's group (sqlite_storage.cpp).
#pragma once

#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/storage.h"

namespace server::sqlite {

/// Adds the report's row to the answers table; nothing for a report that
/// names no item.
void insertAnswer(Connection& db, const Report& report);

}  // namespace server::sqlite
