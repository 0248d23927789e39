// The statements of the answers table, written once for SQLite and
// PostgreSQL: both have the same columns (PostgreSQL's table is partitioned
// by school year, postgres_schema.cpp), and every read names the school
// year, so that PostgreSQL reads that year's partition alone.
#include "server/rules/school_year.h"
#include "server/storage/tables.h"

namespace server {

namespace {

/// The answers of the pupils `pupils` names ($1 a pupil, or a class's
/// pupils by a subquery on $1) in school year $2, per pupil, app and item:
/// how many, how many right, the verdict of the first (the earliest
/// answered, then the first to arrive), and the earliest and latest times.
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

#define VELKARIA_CLASS_PUPILS "SELECT id FROM pupils WHERE class_id = $1"

/// A class's statements, and a pupil's.
struct AnswerStatements {
    const char* year;  ///< $1 the class or the pupil, $2 the teacher: the class's year code
    const char* tallies;
    const char* hours;
};

constexpr AnswerStatements classStatements{
    "SELECT year_code FROM classes WHERE id = $1 AND teacher_id = $2",
    VELKARIA_ANSWER_TALLIES(VELKARIA_CLASS_PUPILS),
    VELKARIA_ANSWER_HOURS(VELKARIA_CLASS_PUPILS),
};
constexpr AnswerStatements pupilStatements{
    "SELECT c.year_code FROM pupils p JOIN classes c ON c.id = p.class_id WHERE p.id = $1 AND c.teacher_id = $2",
    VELKARIA_ANSWER_TALLIES("$1"),
    VELKARIA_ANSWER_HOURS("$1"),
};

#undef VELKARIA_ANSWER_TALLIES
#undef VELKARIA_ANSWER_HOURS
#undef VELKARIA_CLASS_PUPILS

const AnswerStatements& statementsOf(AnswersOf whose) {
    return whose == AnswersOf::Class ? classStatements : pupilStatements;
}

}  // namespace

void Tables::insertAnswer(const Report& report) {
    if (!report.answer) return;
    const ReportedAnswer& answer = *report.answer;
    run("INSERT INTO answers (school_year, pupil_id, grp, app, item, is_right, answered_at, arrived_at)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
        {answer.schoolYear, report.pupilId, report.group, report.app, answer.item, report.right > 0 ? 1 : 0,
         answer.answeredAt, report.at});
}

std::optional<int> Tables::answersYear(AnswersOf whose, std::int64_t teacherId, std::int64_t id) {
    auto rows = run(statementsOf(whose).year, {id, teacherId});
    if (!rows.next()) return std::nullopt;
    return schoolYearOfCode(rows.text(0));
}

std::vector<ItemTally> Tables::answerTallies(AnswersOf whose, std::int64_t id, int schoolYear) {
    auto rows = run(statementsOf(whose).tallies, {id, schoolYear});
    std::vector<ItemTally> tallies;
    while (rows.next()) {
        tallies.push_back({rows.integer(0), static_cast<int>(rows.integer(1)), static_cast<int>(rows.integer(2)),
                           rows.text(3), rows.integer(4), rows.integer(5), rows.integer(6) != 0, rows.integer(7),
                           rows.integer(8)});
    }
    return tallies;
}

std::vector<HourCount> Tables::answerHours(AnswersOf whose, std::int64_t id, int schoolYear, std::int64_t from) {
    auto rows = run(statementsOf(whose).hours, {id, schoolYear, from});
    std::vector<HourCount> hours;
    while (rows.next()) hours.push_back({rows.integer(0), rows.integer(1)});
    return hours;
}

void Tables::prepareAnswerReads() {
    if (dialect_.beforeAnswerReads) run(dialect_.beforeAnswerReads);
}

}  // namespace server
