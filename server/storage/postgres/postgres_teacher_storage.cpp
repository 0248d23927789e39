// The teachers' pages on PostgreSQL: their accounts and sessions, and the
// reports of their classes. A class or a pupil is always looked for together
// with its teacher, so that another teacher's ids find nothing.
#include <unordered_map>

#include "server/storage/postgres/postgres_rows.h"
#include "server/storage/postgres/postgres_storage.h"

namespace server {

using pg::Connection;
using pg::Result;
using pg::Transaction;

namespace {

// The order in which pg::readProgress() reads by position, from grp at its `first` to updated_at
// at `first` + 7. A query using it must name the progress table g.
constexpr const char* progressColumns =
    "g.grp, g.app, g.right_answers, g.answers, g.runs, g.flags, g.first_report_at, g.updated_at";

// Columns 0 to 3 for readClass(); the query must name classes c and schools s. pupilReport() puts
// its pupil's columns right after these, so one added here would shift them.
constexpr const char* classColumns = "c.id, c.code, c.year_code, s.name";

// Reads row 0 without asking whether there is one, so callers check empty() first.
ClassInfo readClass(const Result& rows) { return {rows.integer(0, 0), rows.text(0, 1), rows.text(0, 2), rows.text(0, 3)}; }

/// The pupil when they are in a class of the teacher.
bool teachersPupil(Connection& db, std::int64_t teacherId, std::int64_t pupilId) {
    // A pupil without a class has a null class_id, which the inner join drops: they belong to no
    // teacher here, just like an unknown id.
    return !db.exec("SELECT 1 FROM pupils p JOIN classes c ON c.id = p.class_id WHERE p.id = $1 AND c.teacher_id = $2",
                    {pupilId, teacherId})
                .empty();
}

}  // namespace

std::optional<TeacherAccount> PostgresStorage::findTeacherAccount(std::string_view code) {
    return read([&](Connection& db) -> std::optional<TeacherAccount> {
        // A teacher whose password was never set has a null password_hash, read here as an empty
        // string; nullopt is left to mean an unknown code.
        Result rows = db.exec("SELECT id, code, name, COALESCE(password_hash, '') FROM teachers WHERE code = $1", {code});
        if (rows.empty()) return std::nullopt;
        return TeacherAccount{rows.integer(0, 0), rows.text(0, 1), rows.text(0, 2), rows.text(0, 3)};
    });
}

bool PostgresStorage::setTeacherPassword(std::string_view code, std::string_view passwordHash) {
    return write([&](Connection& db) {
        // An UPDATE counts the rows it matched, even if the value stays the same, so false means
        // that no teacher has this code.
        return db.exec("UPDATE teachers SET password_hash = $1 WHERE code = $2", {passwordHash, code}).affected() > 0;
    });
}

void PostgresStorage::addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                                        std::int64_t expiresAt, std::int64_t idleBefore) {
    write([&](Connection& db) {
        Transaction transaction(db);
        // Each new session first clears the stale ones of all teachers. The two bounds differ at
        // the edge: with createdAt 1000 and idleBefore 400, a session with expires_at 1000 goes,
        // while one last used at 400 stays.
        db.exec("DELETE FROM teacher_sessions WHERE expires_at <= $1 OR last_used_at < $2", {createdAt, idleBefore});
        // $3 serves twice, so a session starts out as last used when it was created. If the insert
        // fails, the transaction takes the clearing above back too.
        db.exec("INSERT INTO teacher_sessions (token_hash, teacher_id, created_at, expires_at, last_used_at)"
                " VALUES ($1, $2, $3, $4, $3)",
                {token, teacherId, createdAt, expiresAt});
        transaction.commit();
    });
}

std::optional<TeacherSession> PostgresStorage::findTeacherSession(const TokenHash& token) {
    return read([&](Connection& db) -> std::optional<TeacherSession> {
        // Expiry and idleness are not tested here: a stale row is still found until it is deleted,
        // and its three times are returned for the caller to judge.
        Result rows = db.exec("SELECT t.id, t.code, t.name, s.created_at, s.expires_at, s.last_used_at"
                              " FROM teacher_sessions s JOIN teachers t ON t.id = s.teacher_id WHERE s.token_hash = $1",
                              {token});
        if (rows.empty()) return std::nullopt;
        return TeacherSession{rows.integer(0, 0), rows.text(0, 1),    rows.text(0, 2),
                              rows.integer(0, 3), rows.integer(0, 4), rows.integer(0, 5)};
    });
}

void PostgresStorage::touchTeacherSession(const TokenHash& token, std::int64_t usedAt) {
    write([&](Connection& db) {
        // The time only moves forward: with 500 stored, a request arriving late with 480 matches
        // no row. A session already ended is not brought back.
        db.exec("UPDATE teacher_sessions SET last_used_at = $1 WHERE token_hash = $2 AND last_used_at < $1",
                {usedAt, token});
    });
}

void PostgresStorage::endTeacherSession(const TokenHash& token) {
    write([&](Connection& db) { db.exec("DELETE FROM teacher_sessions WHERE token_hash = $1", {token}); });
}

std::vector<ClassOverview> PostgresStorage::classOverviews(std::int64_t teacherId, std::int64_t activeSince) {
    return read([&](Connection& db) {
        // The joins yield a row per pupil and progress record, hence DISTINCT for the pupils,
        // while the sums take every row: a pupil with three records of 5, 7 and 8 answers counts
        // once and adds 20. The left joins keep a class without pupils, with zeros throughout, and
        // a pupil without progress, who counts as a pupil but not as active.
        Result rows = db.exec(
            "SELECT c.id, c.code, c.year_code, COUNT(DISTINCT p.id),"
            " COUNT(DISTINCT CASE WHEN g.updated_at >= $2 THEN p.id END),"
            " COALESCE(SUM(g.right_answers), 0), COALESCE(SUM(g.answers), 0)"
            " FROM classes c LEFT JOIN pupils p ON p.class_id = c.id LEFT JOIN progress g ON g.pupil_id = p.id"
            " WHERE c.teacher_id = $1 GROUP BY c.id ORDER BY c.id",
            {teacherId, activeSince});
        std::vector<ClassOverview> classes;
        for (int row = 0; row < rows.rows(); ++row) {
            classes.push_back({rows.integer(row, 0), rows.text(row, 1), rows.text(row, 2),
                               static_cast<int>(rows.integer(row, 3)), static_cast<int>(rows.integer(row, 4)),
                               rows.integer(row, 5), rows.integer(row, 6)});
        }
        return classes;
    });
}

std::optional<ClassReport> PostgresStorage::classReport(std::int64_t teacherId, std::int64_t classId) {
    return read([&](Connection& db) -> std::optional<ClassReport> {
        // Three statements make up the report; on one snapshot they agree even if answers are
        // stored or a pupil changes class in between.
        Transaction transaction(db, Transaction::ReadOnlySnapshot);
        static const std::string classSql = std::string("SELECT ") + classColumns +
                                            " FROM classes c JOIN schools s ON s.id = c.school_id"
                                            " WHERE c.id = $1 AND c.teacher_id = $2";
        Result schoolClass = db.exec(classSql.c_str(), {classId, teacherId});
        // Leaving without a commit rolls back, which loses nothing in a transaction that only
        // reads.
        if (schoolClass.empty()) return std::nullopt;
        ClassReport report{readClass(schoolClass), {}};

        // From pupil id to position in report.pupils; positions stay good while the vector grows,
        // where pointers to its elements would not.
        std::unordered_map<std::int64_t, std::size_t> index;
        // No order is asked for, so callers cannot count on one among the pupils; a missing class
        // number reads as 0.
        Result pupils = db.exec("SELECT id, COALESCE(class_number, 0), user_name, full_name FROM pupils"
                                " WHERE class_id = $1",
                                {classId});
        for (int row = 0; row < pupils.rows(); ++row) {
            // Has to come before the push_back: size() is then the position this pupil is about to
            // take, 0 for the first.
            index.emplace(pupils.integer(row, 0), report.pupils.size());
            report.pupils.push_back({pupils.integer(row, 0), static_cast<int>(pupils.integer(row, 1)),
                                     pupils.text(row, 2), pupils.text(row, 3), {}});
        }

        static const std::string progressSql = std::string("SELECT g.pupil_id, ") + progressColumns +
                                               " FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                                               " WHERE p.class_id = $1 ORDER BY g.pupil_id, g.grp, g.app";
        Result progress = db.exec(progressSql.c_str(), {classId});
        for (int row = 0; row < progress.rows(); ++row) {
            auto found = index.find(progress.integer(row, 0));
            // Column 0 is the pupil's id, so the progress columns start at 1. Appending keeps the
            // query's order by grp and app within each pupil, and a pupil without progress keeps
            // an empty list.
            if (found != index.end()) report.pupils[found->second].progress.push_back(pg::readProgress(progress, row, 1));
        }
        transaction.commit();
        return report;
    });
}

std::optional<PupilReport> PostgresStorage::pupilReport(std::int64_t teacherId, std::int64_t pupilId) {
    return read([&](Connection& db) -> std::optional<PupilReport> {
        Transaction transaction(db, Transaction::ReadOnlySnapshot);
        static const std::string pupilSql =
            std::string("SELECT ") + classColumns +
            ", p.id, COALESCE(p.class_number, 0), p.user_name, p.full_name"
            " FROM pupils p JOIN classes c ON c.id = p.class_id JOIN schools s ON s.id = c.school_id"
            " WHERE p.id = $1 AND c.teacher_id = $2";
        Result pupil = db.exec(pupilSql.c_str(), {pupilId, teacherId});
        if (pupil.empty()) return std::nullopt;
        // The class fills columns 0 to 3, so the pupil's own begin at 4.
        PupilReport report{readClass(pupil), {pupil.integer(0, 4), static_cast<int>(pupil.integer(0, 5)),
                                              pupil.text(0, 6), pupil.text(0, 7), {}}};

        static const std::string progressSql =
            std::string("SELECT ") + progressColumns + " FROM progress g WHERE g.pupil_id = $1 ORDER BY g.grp, g.app";
        Result progress = db.exec(progressSql.c_str(), {pupilId});
        // This query selects no pupil id in front, so the progress columns start at 0, not at 1 as
        // in classReport().
        for (int row = 0; row < progress.rows(); ++row) report.pupil.progress.push_back(pg::readProgress(progress, row, 0));
        transaction.commit();
        return report;
    });
}

bool PostgresStorage::setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) {
    return write([&](Connection& db) {
        Transaction transaction(db);
        // The check comes before any change, since the statements below go by the pupil's id alone
        // and would reach any teacher's pupil.
        if (!teachersPupil(db, teacherId, pupilId)) return false;
        db.exec("UPDATE pupils SET password_hash = $1 WHERE id = $2", {passwordHash, pupilId});
        // Sessions opened under the old password end with it: both changes take effect at the
        // commit, or neither does.
        db.exec("DELETE FROM sessions WHERE pupil_id = $1", {pupilId});
        transaction.commit();
        return true;
    });
}

std::optional<int> PostgresStorage::endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) {
    return write([&](Connection& db) -> std::optional<int> {
        Transaction transaction(db);
        // Kept apart from a count of 0, which means that the pupil is this teacher's but had no
        // sessions to end.
        if (!teachersPupil(db, teacherId, pupilId)) return std::nullopt;
        auto ended = db.exec("DELETE FROM sessions WHERE pupil_id = $1", {pupilId}).affected();
        transaction.commit();
        return static_cast<int>(ended);
    });
}

}  // namespace server
