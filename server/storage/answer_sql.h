// The statements of the answers table, written once for SQLite and
// PostgreSQL: both have the same columns (PostgreSQL's table is partitioned
// by school year, postgres_schema.cpp). Parameters are written $1, $2, ...;
// SQLite takes them as ?1, ?2, ... (forSqlite), which it numbers as written
// wherever they stand.
#pragma once

#include <string>
#include <string_view>

namespace server::answerSql {

/// The statement with its parameters written as SQLite numbers them.
inline std::string forSqlite(std::string_view sql) {
    std::string text(sql);
    for (char& c : text)
        if (c == '$') c = '?';
    return text;
}

/// $1 school year, $2 pupil, $3 group, $4 app, $5 item, $6 right (0 or 1),
/// $7 answered at, $8 arrived at.
inline constexpr const char* insert =
    "INSERT INTO answers (school_year, pupil_id, grp, app, item, is_right, answered_at, arrived_at)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";

/// The answers of the pupils `pupils` names ($1 a pupil, or a class's
/// pupils by a subquery on $1) in school
/// year $2, per pupil, app and item: how many, how many right, the verdict
/// of the first (the earliest answered, then the first to arrive), and the
/// earliest and latest times.
#define VELKARIA_ANSWER_TALLIES(pupils)                                                                          \
    "SELECT pupil_id, grp, app, item, COUNT(*), SUM(is_right), MAX(first_right), MIN(answered_at),"             \
    " MAX(answered_at) FROM ("                                                                                   \
    " SELECT pupil_id, grp, app, item, is_right, answered_at, FIRST_VALUE(is_right) OVER ("                     \
    " PARTITION BY pupil_id, grp, app, item ORDER BY answered_at, id) AS first_right"                          \
    " FROM answers WHERE pupil_id IN (" pupils ") AND school_year = $2) t"                                     \
    " GROUP BY pupil_id, grp, app, item"

/// The answers per hour (answered_at / 3600) from $3 on, of the same pupils
/// and school year.
#define VELKARIA_ANSWER_HOURS(pupils)                                                                            \
    "SELECT answered_at / 3600, COUNT(*) FROM answers"                                                           \
    " WHERE pupil_id IN (" pupils ") AND school_year = $2 AND answered_at >= $3"                                 \
    " GROUP BY answered_at / 3600 ORDER BY 1"

// A class ($1 its id) and a pupil ($1 theirs).
inline constexpr const char* classTallies = VELKARIA_ANSWER_TALLIES("SELECT id FROM pupils WHERE class_id = $1");
inline constexpr const char* classHours = VELKARIA_ANSWER_HOURS("SELECT id FROM pupils WHERE class_id = $1");
inline constexpr const char* pupilTallies = VELKARIA_ANSWER_TALLIES("$1");
inline constexpr const char* pupilHours = VELKARIA_ANSWER_HOURS("$1");

#undef VELKARIA_ANSWER_TALLIES
#undef VELKARIA_ANSWER_HOURS

/// Whether pupil `p` answered at or after $2: by the answers table once the
/// pupil has rows there; before that (reports from clients that name no
/// item) by the latest report's arrival, counter row `g`'s.
inline constexpr const char* activeSince =
    "CASE WHEN EXISTS (SELECT 1 FROM answers a WHERE a.pupil_id = p.id)"
    " THEN EXISTS (SELECT 1 FROM answers a WHERE a.pupil_id = p.id AND a.answered_at >= $2)"
    " ELSE g.updated_at >= $2 END";

}  // namespace server::answerSql
