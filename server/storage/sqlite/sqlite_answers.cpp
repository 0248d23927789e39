// The answers table on SQLite: the row a report adds, and what the
// teachers' pages read of a class's or a pupil's answers, each page's reads
// in one read transaction. A class or a pupil is looked for together with
// its teacher, so that another teacher's ids find nothing.
#include "server/storage/sqlite/sqlite_answers.h"

#include "server/rules/school_year.h"
#include "server/storage/answer_sql.h"
#include "server/storage/sqlite/sqlite_storage.h"

namespace server {

using sqlite::Connection;

namespace sqlite {

void insertAnswer(Connection& db, const Report& report) {
    if (!report.answer) return;
    const ReportedAnswer& answer = *report.answer;
    static const std::string sql = answerSql::forSqlite(answerSql::insert);
    db.query(sql.c_str())
        .bind(1, static_cast<std::int64_t>(answer.schoolYear))
        .bind(2, report.pupilId)
        .bind(3, static_cast<std::int64_t>(report.group))
        .bind(4, static_cast<std::int64_t>(report.app))
        .bind(5, answer.item)
        .bind(6, static_cast<std::int64_t>(report.right > 0 ? 1 : 0))
        .bind(7, answer.answeredAt)
        .bind(8, report.at)
        .run();
}

}  // namespace sqlite

namespace {

/// What a page reads: the school year of the pupils that `id` names ($1),
/// found by `yearSql` ($1 the id, $2 the teacher) when they are the
/// teacher's, then their tallies and hours in that year.
struct AnswerReads {
    const char* yearSql;
    const char* tallies;
    const char* hours;
};

std::optional<AnswerSummary> readAnswers(Connection& db, const AnswerReads& reads, std::int64_t id,
                                         std::int64_t teacherId, std::int64_t hoursFrom) {
    auto year = db.query(reads.yearSql);
    if (!year.bind(1, id).bind(2, teacherId).step()) return std::nullopt;
    AnswerSummary summary{schoolYearOfCode(year.text(0)), {}, {}};
    const std::string talliesSql = answerSql::forSqlite(reads.tallies), hoursSql = answerSql::forSqlite(reads.hours);
    auto tallies = db.query(talliesSql.c_str());
    tallies.bind(1, id).bind(2, static_cast<std::int64_t>(summary.schoolYear));
    while (tallies.step()) {
        summary.items.push_back({tallies.integer(0), static_cast<int>(tallies.integer(1)),
                                 static_cast<int>(tallies.integer(2)), tallies.text(3), tallies.integer(4),
                                 tallies.integer(5), tallies.integer(6) != 0, tallies.integer(7), tallies.integer(8)});
    }
    auto hours = db.query(hoursSql.c_str());
    hours.bind(1, id).bind(2, static_cast<std::int64_t>(summary.schoolYear)).bind(3, hoursFrom);
    while (hours.step()) summary.hours.push_back({hours.integer(0), hours.integer(1)});
    return summary;
}

constexpr AnswerReads classReads{"SELECT year_code FROM classes WHERE id = ?1 AND teacher_id = ?2",
                                 answerSql::classTallies, answerSql::classHours};
constexpr AnswerReads pupilReads{"SELECT c.year_code FROM pupils p JOIN classes c ON c.id = p.class_id"
                                 " WHERE p.id = ?1 AND c.teacher_id = ?2",
                                 answerSql::pupilTallies, answerSql::pupilHours};

}  // namespace

std::optional<AnswerSummary> SqliteStorage::classAnswers(std::int64_t teacherId, std::int64_t classId,
                                                         std::int64_t hoursFrom) {
    std::optional<AnswerSummary> summary;
    readWith([&](Connection& db) { summary = readAnswers(db, classReads, classId, teacherId, hoursFrom); });
    return summary;
}

std::optional<AnswerSummary> SqliteStorage::pupilAnswers(std::int64_t teacherId, std::int64_t pupilId,
                                                         std::int64_t hoursFrom) {
    std::optional<AnswerSummary> summary;
    readWith([&](Connection& db) { summary = readAnswers(db, pupilReads, pupilId, teacherId, hoursFrom); });
    return summary;
}

}  // namespace server
