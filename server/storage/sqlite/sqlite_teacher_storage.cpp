// The teachers' pages on SQLite: their accounts and sessions, and the
// reports of their classes. A class or a pupil is always looked for together
// with its teacher, so that another teacher's ids find nothing.
#include <unordered_map>

#include "server/storage/sqlite/sqlite_storage.h"

namespace server {

using sqlite::Connection;
using sqlite::Query;

namespace {

// Reads the eight columns of progressColumns, in that order, starting at column `first`. With
// `first` = 1, as in classReport, where the pupil's id comes before them, the group is column 1
// and the last report column 8; pupilReport selects nothing before them and passes 0.
PupilProgress readProgress(const Query& query, int first) {
    PupilProgress row;
    row.group = static_cast<int>(query.integer(first));
    row.app = static_cast<int>(query.integer(first + 1));
    row.counters = {query.integer(first + 2), query.integer(first + 3), query.integer(first + 4),
                    query.text(first + 5)};
    // NULL in rows that were counted before the column existed, so it stays optional instead of
    // turning into a time of 0.
    row.firstReportAt = query.optionalInteger(first + 6);
    row.lastReportAt = query.integer(first + 7);
    return row;
}

// The order is the one readProgress counts on: a column added or moved here must be moved there
// too. The query has to name the progress table `g`.
constexpr const char* progressColumns =
    "g.grp, g.app, g.right_answers, g.answers, g.runs, g.flags, g.first_report_at, g.updated_at";

// Must come first in a SELECT, because readClass reads columns 0 to 3; a query's own columns then
// start at 4. The query has to name classes `c` and schools `s`.
constexpr const char* classColumns = "c.id, c.code, c.year_code, s.name";

ClassInfo readClass(const Query& query) {
    return {query.integer(0), query.text(1), query.text(2), query.text(3)};
}

/// The pupil when they are in a class of the teacher.
bool teachersPupil(Connection& db, std::int64_t teacherId, std::int64_t pupilId) {
    // The inner join drops a pupil whose class_id is NULL, so a pupil without a class belongs to
    // no teacher here.
    return db
        .query("SELECT 1 FROM pupils p JOIN classes c ON c.id = p.class_id"
               " WHERE p.id = ?1 AND c.teacher_id = ?2")
        .bind(1, pupilId)
        .bind(2, teacherId)
        .step();
}

}  // namespace

std::optional<TeacherAccount> SqliteStorage::findTeacherAccount(std::string_view code) {
    std::optional<TeacherAccount> account;
    readWith([&](Connection& db) {
        // password_hash is NULL until a password is set; it comes out as "", so that an account
        // without a password still differs from an unknown code, which gives nullopt.
        auto query = db.query("SELECT id, code, name, COALESCE(password_hash, '') FROM teachers WHERE code = ?1");
        if (query.bind(1, code).step()) {
            account = TeacherAccount{query.integer(0), query.text(1), query.text(2), query.text(3)};
        }
    });
    return account;
}

bool SqliteStorage::setTeacherPassword(std::string_view code, std::string_view passwordHash) {
    bool changed = false;
    writeWith([&](Connection& db) {
        db.query("UPDATE teachers SET password_hash = ?1 WHERE code = ?2").bind(1, passwordHash).bind(2, code).run();
        // Counts the rows matched, so setting the same hash again still gives true; only an
        // unknown code gives false. The teacher's sessions are left as they are.
        changed = db.changes() > 0;
    });
    return changed;
}

void SqliteStorage::addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                                      std::int64_t expiresAt, std::int64_t idleBefore) {
    writeWith([&](Connection& db) {
        // Clears out the sessions of all teachers, not just this one's. With createdAt 1000 and
        // idleBefore 400, a session that expires at 1000 goes, while one last used at exactly 400
        // stays if it has not expired.
        db.query("DELETE FROM teacher_sessions WHERE expires_at <= ?1 OR last_used_at < ?2")
            .bind(1, createdAt)
            .bind(2, idleBefore)
            .run();
        // ?3 is used twice: a new session counts as last used at the moment it was made.
        db.query("INSERT INTO teacher_sessions (token_hash, teacher_id, created_at, expires_at, last_used_at)"
                 " VALUES (?1, ?2, ?3, ?4, ?3)")
            .bind(1, token)
            .bind(2, teacherId)
            .bind(3, createdAt)
            .bind(4, expiresAt)
            .run();
    });
}

// Compares no times: a session past its expiry is still found until its row is deleted, and its
// three times are handed back with it.
std::optional<TeacherSession> SqliteStorage::findTeacherSession(const TokenHash& token) {
    std::optional<TeacherSession> session;
    readWith([&](Connection& db) {
        auto query = db.query("SELECT t.id, t.code, t.name, s.created_at, s.expires_at, s.last_used_at"
                              " FROM teacher_sessions s JOIN teachers t ON t.id = s.teacher_id"
                              " WHERE s.token_hash = ?1");
        if (query.bind(1, token).step()) {
            session = TeacherSession{query.integer(0), query.text(1),    query.text(2),
                                     query.integer(3), query.integer(4), query.integer(5)};
        }
    });
    return session;
}

void SqliteStorage::touchTeacherSession(const TokenHash& token, std::int64_t usedAt) {
    writeWith([&](Connection& db) {
        // The time only moves forward. When requests finish out of order, a use at 450 does not
        // overwrite a stored 500, and an unknown token changes nothing.
        db.query("UPDATE teacher_sessions SET last_used_at = ?1 WHERE token_hash = ?2 AND last_used_at < ?1")
            .bind(1, usedAt)
            .bind(2, token)
            .run();
    });
}

void SqliteStorage::endTeacherSession(const TokenHash& token) {
    writeWith([&](Connection& db) { db.query("DELETE FROM teacher_sessions WHERE token_hash = ?1").bind(1, token).run(); });
}

std::vector<ClassOverview> SqliteStorage::classOverviews(std::int64_t teacherId, std::int64_t activeSince) {
    std::vector<ClassOverview> classes;
    readWith([&](Connection& db) {
        // The joins give one row per pupil and progress row, so a pupil with three counters
        // appears three times: DISTINCT counts them once, while the sums take each counter once.
        // The CASE has no ELSE, so rows older than ?2 become NULL and are not counted. The left
        // joins keep a class without pupils, with zeros throughout.
        auto query = db.query(
            "SELECT c.id, c.code, c.year_code, COUNT(DISTINCT p.id),"
            " COUNT(DISTINCT CASE WHEN g.updated_at >= ?2 THEN p.id END),"
            " COALESCE(SUM(g.right_answers), 0), COALESCE(SUM(g.answers), 0)"
            " FROM classes c LEFT JOIN pupils p ON p.class_id = c.id LEFT JOIN progress g ON g.pupil_id = p.id"
            " WHERE c.teacher_id = ?1 GROUP BY c.id ORDER BY c.id");
        query.bind(1, teacherId).bind(2, activeSince);
        while (query.step()) {
            classes.push_back({query.integer(0), query.text(1), query.text(2), static_cast<int>(query.integer(3)),
                               static_cast<int>(query.integer(4)), query.integer(5), query.integer(6)});
        }
    });
    return classes;
}

std::optional<ClassReport> SqliteStorage::classReport(std::int64_t teacherId, std::int64_t classId) {
    std::optional<ClassReport> report;
    readWith([&](Connection& db) {
        static const std::string classSql = std::string("SELECT ") + classColumns +
                                            " FROM classes c JOIN schools s ON s.id = c.school_id"
                                            " WHERE c.id = ?1 AND c.teacher_id = ?2";
        auto schoolClass = db.query(classSql.c_str());
        // The only place where the teacher is checked. The queries below go by the class id alone,
        // so they must stay behind this return, which leaves the report empty.
        if (!schoolClass.bind(1, classId).bind(2, teacherId).step()) return;
        report = ClassReport{readClass(schoolClass), {}};

        // From a pupil's id to their position in the report. Positions stay right while the vector
        // grows, which pointers into it would not.
        std::unordered_map<std::int64_t, std::size_t> index;
        auto pupils = db.query("SELECT id, COALESCE(class_number, 0), user_name, full_name FROM pupils"
                               " WHERE class_id = ?1");
        pupils.bind(1, classId);
        while (pupils.step()) {
            index.emplace(pupils.integer(0), report->pupils.size());
            report->pupils.push_back({pupils.integer(0), static_cast<int>(pupils.integer(1)), pupils.text(2),
                                      pupils.text(3), {}});
        }

        // One query fetches the counters of the whole class; each row is then handed to its pupil
        // through the index. A pupil without counters keeps an empty list.
        static const std::string progressSql = std::string("SELECT g.pupil_id, ") + progressColumns +
                                               " FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                                               " WHERE p.class_id = ?1 ORDER BY g.pupil_id, g.grp, g.app";
        auto progress = db.query(progressSql.c_str());
        progress.bind(1, classId);
        while (progress.step()) {
            auto found = index.find(progress.integer(0));
            if (found != index.end()) report->pupils[found->second].progress.push_back(readProgress(progress, 1));
        }
    });
    return report;
}

std::optional<PupilReport> SqliteStorage::pupilReport(std::int64_t teacherId, std::int64_t pupilId) {
    std::optional<PupilReport> report;
    readWith([&](Connection& db) {
        static const std::string pupilSql =
            std::string("SELECT ") + classColumns +
            ", p.id, COALESCE(p.class_number, 0), p.user_name, p.full_name"
            " FROM pupils p JOIN classes c ON c.id = p.class_id JOIN schools s ON s.id = c.school_id"
            " WHERE p.id = ?1 AND c.teacher_id = ?2";
        auto pupil = db.query(pupilSql.c_str());
        if (!pupil.bind(1, pupilId).bind(2, teacherId).step()) return;
        // Columns 0 to 3 are the class, so the pupil's begin at 4. A missing class number reads as
        // 0.
        report = PupilReport{readClass(pupil),
                             {pupil.integer(4), static_cast<int>(pupil.integer(5)), pupil.text(6), pupil.text(7), {}}};

        static const std::string progressSql =
            std::string("SELECT ") + progressColumns + " FROM progress g WHERE g.pupil_id = ?1 ORDER BY g.grp, g.app";
        auto progress = db.query(progressSql.c_str());
        progress.bind(1, pupilId);
        while (progress.step()) report->pupil.progress.push_back(readProgress(progress, 0));
    });
    return report;
}

bool SqliteStorage::setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) {
    bool changed = false;
    writeWith([&](Connection& db) {
        changed = false;  // a group that is run again runs this again
        // Checked in the same piece of work as the changes below, so the pupil cannot move to
        // another teacher's class in between.
        if (!teachersPupil(db, teacherId, pupilId)) return;
        db.query("UPDATE pupils SET password_hash = ?1 WHERE id = ?2").bind(1, passwordHash).bind(2, pupilId).run();
        // Whoever logged in with the old password has to log in again.
        db.query("DELETE FROM sessions WHERE pupil_id = ?1").bind(1, pupilId).run();
        changed = true;
    });
    return changed;
}

std::optional<int> SqliteStorage::endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) {
    std::optional<int> ended;
    writeWith([&](Connection& db) {
        // Clears the count of an earlier run of this work, which would otherwise remain if the
        // pupil is not found this time.
        ended.reset();
        if (!teachersPupil(db, teacherId, pupilId)) return;
        db.query("DELETE FROM sessions WHERE pupil_id = ?1").bind(1, pupilId).run();
        // Has to follow the DELETE directly, since it counts the rows of the latest change. A
        // pupil with no sessions gives 0, unlike the nullopt for a pupil who is not the teacher's.
        ended = static_cast<int>(db.changes());
    });
    return ended;
}

}  // namespace server
