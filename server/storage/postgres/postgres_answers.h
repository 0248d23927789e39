// The answers table's partitions on PostgreSQL, one per school year: made
// with the schema steps at start (postgres_schema.cpp), in their
// transaction and under their lock.
#pragma once

#include <cstdint>

#include "server/storage/postgres/postgres_connection.h"

namespace server::pg {

/// Makes the partitions of the school years a report arriving around `now`
/// can date its answer in (two years back, 400 days being more than one),
/// and the next year's; rows of such a year that waited in answers_other
/// move into it. In the caller's transaction, which holds the schema steps'
/// lock. True when it made or moved anything.
bool keepAnswerPartitions(Connection& db, std::int64_t now);

}  // namespace server::pg
