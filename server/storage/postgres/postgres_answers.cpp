// The answers table on PostgreSQL: the row a report adds, the partitions of
// the school years, and what the teachers' pages read of a class's or a
// pupil's answers, each page's reads in one snapshot. A class or a pupil is
// looked for together with its teacher, so that another teacher's ids find
// nothing.
#include "server/storage/postgres/postgres_answers.h"

#include <string>

#include "server/rules/school_year.h"
#include "server/storage/answer_sql.h"
#include "server/storage/postgres/postgres_schema.h"
#include "server/storage/postgres/postgres_storage.h"

namespace server {

namespace pg {

void insertAnswer(Connection& db, const Report& report) {
    if (!report.answer) return;
    const ReportedAnswer& answer = *report.answer;
    db.exec(answerSql::insert, {answer.schoolYear, report.pupilId, report.group, report.app, answer.item,
                                report.right > 0 ? 1 : 0, answer.answeredAt, report.at});
}

namespace {

/// The partition of one school year, made unless it is there. Rows of the
/// year that came before it (into answers_other) move into it, since a
/// partition cannot be made beside rows the default one holds for it.
void keepPartition(Connection& db, int year) {
    const std::string name = "answers_" + std::to_string(year);  // from a number: nothing to quote
    Transaction transaction(db);
    lockSchema(db);
    if (db.exec("SELECT to_regclass($1) IS NOT NULL", {name}).text(0, 0) == "t") return;
    bool waiting = !db.exec("SELECT 1 FROM answers_other WHERE school_year = $1 LIMIT 1", {year}).empty();
    if (!waiting) {
        db.script(("CREATE TABLE " + name + " PARTITION OF answers FOR VALUES IN (" + std::to_string(year) + ")").c_str());
    } else {
        db.script(("CREATE TABLE " + name + " (LIKE answers INCLUDING DEFAULTS INCLUDING CONSTRAINTS)").c_str());
        db.exec(("INSERT INTO " + name + " SELECT * FROM answers_other WHERE school_year = $1").c_str(), {year});
        db.exec("DELETE FROM answers_other WHERE school_year = $1", {year});
        db.script(("ALTER TABLE answers ATTACH PARTITION " + name + " FOR VALUES IN (" + std::to_string(year) + ")")
                      .c_str());
    }
    transaction.commit();
}

/// What a page reads: the school year of the pupils that `id` names ($1),
/// found by `yearSql` ($1 the id, $2 the teacher) when they are the
/// teacher's, then their tallies and hours in that year, in one snapshot.
struct AnswerReads {
    const char* yearSql;
    const char* tallies;
    const char* hours;
};

std::optional<AnswerSummary> readAnswers(Connection& db, const AnswerReads& reads, std::int64_t id,
                                         std::int64_t teacherId, std::int64_t hoursFrom) {
    Transaction transaction(db, Transaction::ReadOnlySnapshot);
    // A class's few thousand rows come faster from one process through the
    // indexes (pupils_by_class, then answers_by_pupil) than from the plan
    // with workers that the planner otherwise takes: 10 ms against 15 for
    // a class of 40 with 200 answers each (bench_class_page).
    db.exec("SET LOCAL max_parallel_workers_per_gather = 0");
    Result year = db.exec(reads.yearSql, {id, teacherId});
    if (year.empty()) return std::nullopt;
    AnswerSummary summary{schoolYearOfCode(year.text(0, 0)), {}, {}};
    Result tallies = db.exec(reads.tallies, {id, summary.schoolYear});
    for (int row = 0; row < tallies.rows(); ++row) {
        summary.items.push_back({tallies.integer(row, 0), static_cast<int>(tallies.integer(row, 1)),
                                 static_cast<int>(tallies.integer(row, 2)), tallies.text(row, 3),
                                 tallies.integer(row, 4), tallies.integer(row, 5), tallies.integer(row, 6) != 0,
                                 tallies.integer(row, 7), tallies.integer(row, 8)});
    }
    Result hours = db.exec(reads.hours, {id, summary.schoolYear, hoursFrom});
    for (int row = 0; row < hours.rows(); ++row) summary.hours.push_back({hours.integer(row, 0), hours.integer(row, 1)});
    transaction.commit();
    return summary;
}

constexpr AnswerReads classReads{"SELECT year_code FROM classes WHERE id = $1 AND teacher_id = $2",
                                 answerSql::classTallies, answerSql::classHours};
constexpr AnswerReads pupilReads{"SELECT c.year_code FROM pupils p JOIN classes c ON c.id = p.class_id"
                                 " WHERE p.id = $1 AND c.teacher_id = $2",
                                 answerSql::pupilTallies, answerSql::pupilHours};

}  // namespace

void keepAnswerPartitions(Connection& db, std::int64_t now) {
    int year = schoolYearOf(now);
    for (int y = year - 2; y <= year + 1; ++y) keepPartition(db, y);
}

}  // namespace pg

std::optional<AnswerSummary> PostgresStorage::classAnswers(std::int64_t teacherId, std::int64_t classId,
                                                           std::int64_t hoursFrom) {
    return read([&](pg::Connection& db) { return pg::readAnswers(db, pg::classReads, classId, teacherId, hoursFrom); });
}

std::optional<AnswerSummary> PostgresStorage::pupilAnswers(std::int64_t teacherId, std::int64_t pupilId,
                                                           std::int64_t hoursFrom) {
    return read([&](pg::Connection& db) { return pg::readAnswers(db, pg::pupilReads, pupilId, teacherId, hoursFrom); });
}

}  // namespace server
