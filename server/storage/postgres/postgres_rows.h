// Result rows read into the storage's records, for the PostgreSQL storage's
// files: the columns from `first` on, in the order the queries select them.
#pragma once

#include "server/storage/class_records.h"
#include "server/storage/postgres/postgres_connection.h"

namespace server::pg {

/// right_answers, answers, runs, flags.
inline Counters readCounters(const Result& rows, int row, int first) {
    return {rows.integer(row, first), rows.integer(row, first + 1), rows.integer(row, first + 2),
            rows.text(row, first + 3)};
}

/// grp, app, the counters, first_report_at, updated_at.
inline PupilProgress readProgress(const Result& rows, int row, int first) {
    return {static_cast<int>(rows.integer(row, first)), static_cast<int>(rows.integer(row, first + 1)),
            readCounters(rows, row, first + 2), rows.optionalInteger(row, first + 6), rows.integer(row, first + 7)};
}

}  // namespace server::pg
