// The answers table on PostgreSQL: the row a report adds, in the report's
// transaction (postgres_storage.cpp), and the table's partitions, one per
// school year.
#pragma once

#include <cstdint>

#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/storage.h"

namespace server::pg {

/// Adds the report's row to the answers table; nothing for a report that
/// names no item.
void insertAnswer(Connection& db, const Report& report);

/// Makes the partitions of the school years a report arriving around `now`
/// can date its answer in (two years back, 400 days being more than one),
/// and the next year's, each in a transaction of its own under the schema
/// steps' lock; rows of such a year that waited in answers_other move into
/// it. Run at start, after the schema steps.
void keepAnswerPartitions(Connection& db, std::int64_t now);

}  // namespace server::pg
