// The statements of the teachers' accounts and sessions, and of the reports
// of their classes.
#include "server/storage/tables.h"

namespace server {

namespace {

// Keeps the teachers' password hashes and sessions, and reads the classes, pupils and counters
// their pages report on. teachersClass and teachersPupil match the teacher's id as well as the
// class's or pupil's, while classPupils, classProgress, pupilProgress and setPupilPasswordHash
// take a bare id, so the ownership lookup has to come first. Pupils are read with empty progress,
// and their counter rows come from separate statements. The class columns and readClass form a
// pair: they fill columns 0 to 3, and whatever a statement adds starts at 4.
constexpr const char* classColumns = "c.id, c.code, c.year_code, s.name";

ClassInfo readClass(const SqlRows& rows) { return {rows.integer(0), rows.text(1), rows.text(2), rows.text(3)}; }

}  // namespace

// A teacher with no password stored has NULL there, which is read as an empty text.
std::optional<TeacherAccount> Tables::teacherAccount(std::string_view code) {
    auto rows = run("SELECT id, code, name, COALESCE(password_hash, '') FROM teachers WHERE code = $1", {code});
    if (!rows.next()) return std::nullopt;
    return TeacherAccount{rows.integer(0), rows.text(1), rows.text(2), rows.text(3)};
}

// Unlike renewPasswordHash, this does not ask for the old hash: it overwrites whatever is stored,
// NULL included. False means that no teacher has the code.
bool Tables::setTeacherPasswordHash(std::string_view code, std::string_view passwordHash) {
    return run("UPDATE teachers SET password_hash = $1 WHERE code = $2", {passwordHash, code}).changed() > 0;
}

// Either limit is enough to drop a session. With `idleBefore` 5000, one last used at 4999 goes and
// one last used at 5000 stays.
void Tables::dropStaleTeacherSessions(std::int64_t now, std::int64_t idleBefore) {
    run("DELETE FROM teacher_sessions WHERE expires_at <= $1 OR last_used_at < $2", {now, idleBefore});
}

void Tables::insertTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                                  std::int64_t expiresAt) {
    // $3 is used twice, so a new session counts as last used when it was made. With NULL there,
    // neither the idle test nor the comparison in touchTeacherSession would ever match.
    run("INSERT INTO teacher_sessions (token_hash, teacher_id, created_at, expires_at, last_used_at)"
        " VALUES ($1, $2, $3, $4, $3)",
        {token, teacherId, createdAt, expiresAt});
}

// Tests no times, unlike sessionAccount: a row that is past its expiry but not yet dropped is
// still returned, with its three times for the caller to judge.
std::optional<TeacherSession> Tables::teacherSession(const TokenHash& token) {
    auto rows = run("SELECT t.id, t.code, t.name, s.created_at, s.expires_at, s.last_used_at"
                    " FROM teacher_sessions s JOIN teachers t ON t.id = s.teacher_id WHERE s.token_hash = $1",
                    {token});
    if (!rows.next()) return std::nullopt;
    return TeacherSession{rows.integer(0), rows.text(1),    rows.text(2),
                          rows.integer(3), rows.integer(4), rows.integer(5)};
}

// The time only moves forward: if requests at 120 and 100 arrive in that order, the second changes
// nothing and 120 stays.
void Tables::touchTeacherSession(const TokenHash& token, std::int64_t usedAt) {
    run("UPDATE teacher_sessions SET last_used_at = $1 WHERE token_hash = $2 AND last_used_at < $1", {usedAt, token});
}

void Tables::dropTeacherSession(const TokenHash& token) {
    run("DELETE FROM teacher_sessions WHERE token_hash = $1", {token});
}

// The joins give one row per pupil and app, so pupils are counted with DISTINCT while the sums
// take each counter row once. A pupil with three apps and one with none make four rows but two
// pupils. Answers are tested with EXISTS because joining them would repeat the counter rows and
// inflate the sums. The LEFT JOINs keep a class without pupils, with zeros. A pupil with neither
// answers nor counters compares NULL with $2 and is not counted as active.
std::vector<ClassOverview> Tables::classOverviews(std::int64_t teacherId, std::int64_t activeSince) {
    // A pupil answered at or after $2 by the answers table once they have
    // rows there; before that (reports that named no item) by their latest
    // report's arrival.
    auto rows = run("SELECT c.id, c.code, c.year_code, COUNT(DISTINCT p.id),"
                    " COUNT(DISTINCT CASE WHEN CASE WHEN EXISTS (SELECT 1 FROM answers a WHERE a.pupil_id = p.id)"
                    " THEN EXISTS (SELECT 1 FROM answers a WHERE a.pupil_id = p.id AND a.answered_at >= $2)"
                    " ELSE g.updated_at >= $2 END THEN p.id END),"
                    " COALESCE(SUM(g.right_answers), 0), COALESCE(SUM(g.answers), 0)"
                    " FROM classes c LEFT JOIN pupils p ON p.class_id = c.id LEFT JOIN progress g ON g.pupil_id = p.id"
                    " WHERE c.teacher_id = $1 GROUP BY c.id ORDER BY c.id",
                    {teacherId, activeSince});
    std::vector<ClassOverview> classes;
    while (rows.next()) {
        classes.push_back({rows.integer(0), rows.text(1), rows.text(2), static_cast<int>(rows.integer(3)),
                           static_cast<int>(rows.integer(4)), rows.integer(5), rows.integer(6)});
    }
    return classes;
}

// A class that does not exist and one of another teacher give the same empty result.
std::optional<ClassInfo> Tables::teachersClass(std::int64_t teacherId, std::int64_t classId) {
    static const std::string sql = std::string("SELECT ") + classColumns +
                                   " FROM classes c JOIN schools s ON s.id = c.school_id"
                                   " WHERE c.id = $1 AND c.teacher_id = $2";
    // The class is $1 and the teacher $2, the reverse of the method's own parameters.
    auto rows = run(sql.c_str(), {classId, teacherId});
    if (!rows.next()) return std::nullopt;
    return readClass(rows);
}

// The statement sets no order, so a caller that needs one must sort. A missing class number is
// read as 0.
std::vector<ClassPupil> Tables::classPupils(std::int64_t classId) {
    auto rows = run("SELECT id, COALESCE(class_number, 0), user_name, full_name FROM pupils WHERE class_id = $1",
                    {classId});
    std::vector<ClassPupil> pupils;
    while (rows.next()) {
        pupils.push_back({rows.integer(0), static_cast<int>(rows.integer(1)), rows.text(2), rows.text(3), {}});
    }
    return pupils;
}

// Pupils without counters do not appear here, so the full list of the class must come from
// classPupils, matched by pupil id.
std::vector<ProgressRow> Tables::classProgress(std::int64_t classId) {
    static const std::string sql = std::string("SELECT g.pupil_id, ") + progressColumns +
                                   " FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                                   " WHERE p.class_id = $1 ORDER BY g.pupil_id, g.grp, g.app";
    auto rows = run(sql.c_str(), {classId});
    std::vector<ProgressRow> progress;
    while (rows.next()) progress.push_back({rows.integer(0), readProgress(rows, 1)});
    return progress;
}

// Ownership goes by the teacher of the pupil's present class, not by the teacher_id stored with
// the pupil. A pupil without a class is dropped by the join and gives an empty result.
std::optional<PupilReport> Tables::teachersPupil(std::int64_t teacherId, std::int64_t pupilId) {
    static const std::string sql = std::string("SELECT ") + classColumns +
                                   ", p.id, COALESCE(p.class_number, 0), p.user_name, p.full_name"
                                   " FROM pupils p JOIN classes c ON c.id = p.class_id"
                                   " JOIN schools s ON s.id = c.school_id WHERE p.id = $1 AND c.teacher_id = $2";
    auto rows = run(sql.c_str(), {pupilId, teacherId});
    if (!rows.next()) return std::nullopt;
    return PupilReport{readClass(rows),
                       {rows.integer(4), static_cast<int>(rows.integer(5)), rows.text(6), rows.text(7), {}}};
}

// No pupil_id leads the columns here, so readProgress starts at 0, not at 1 as in classProgress.
std::vector<PupilProgress> Tables::pupilProgress(std::int64_t pupilId) {
    static const std::string sql =
        std::string("SELECT ") + progressColumns + " FROM progress g WHERE g.pupil_id = $1 ORDER BY g.grp, g.app";
    auto rows = run(sql.c_str(), {pupilId});
    std::vector<PupilProgress> progress;
    while (rows.next()) progress.push_back(readProgress(rows, 0));
    return progress;
}

// Overwrites without comparing the old hash, and an unknown id passes unnoticed. The pupil's
// sessions are not touched; dropSessions is a separate call.
void Tables::setPupilPasswordHash(std::int64_t pupilId, std::string_view passwordHash) {
    run("UPDATE pupils SET password_hash = $1 WHERE id = $2", {passwordHash, pupilId});
}

}  // namespace server
