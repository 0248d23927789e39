#include "server/storage/postgres/postgres_answers.h"

#include <string>

#include "server/rules/school_year.h"

namespace server::pg {

namespace {

/// The partition of one school year, made unless it is there (true when
/// made). Rows of the year that came before it (into answers_other) move
/// into it, since a partition cannot be made beside rows the default one
/// holds for it.
bool keepPartition(Connection& db, int year) {
    const std::string name = "answers_" + std::to_string(year);  // from a number: nothing to quote
    const std::string values = " FOR VALUES IN (" + std::to_string(year) + ")";
    if (db.exec("SELECT to_regclass($1) IS NOT NULL", {name}).text(0, 0) == "t") return false;
    bool waiting = !db.exec("SELECT 1 FROM answers_other WHERE school_year = $1 LIMIT 1", {year}).empty();
    if (!waiting) {
        db.script(("CREATE TABLE " + name + " PARTITION OF answers" + values).c_str());
    } else {
        db.script(("CREATE TABLE " + name + " (LIKE answers INCLUDING DEFAULTS INCLUDING CONSTRAINTS)").c_str());
        db.exec(("INSERT INTO " + name + " SELECT * FROM answers_other WHERE school_year = $1").c_str(), {year});
        db.exec("DELETE FROM answers_other WHERE school_year = $1", {year});
        db.script(("ALTER TABLE answers ATTACH PARTITION " + name + values).c_str());
    }
    return true;
}

}  // namespace

bool keepAnswerPartitions(Connection& db, std::int64_t now) {
    int year = schoolYearOf(now);
    bool changed = false;
    for (int y = year - 2; y <= year + 1; ++y) changed = keepPartition(db, y) || changed;
    return changed;
}

}  // namespace server::pg
