#include "server/storage/postgres/postgres_storage.h"

#include <map>

#include "server/rules/class_label.h"
#include "server/rules/user_names.h"
#include "server/storage/postgres/postgres_rows.h"
#include "server/storage/postgres/postgres_schema.h"
#include "wire/question_flags.h"

namespace server {

using pg::Connection;
using pg::Result;
using pg::Transaction;
using pg::readCounters;
using pg::readProgress;

namespace {

// E-mail addresses are found by their ASCII-folded form, which is what the
// unique index holds (postgres_schema.cpp).
constexpr const char* emailUsedSql = "SELECT 1 FROM pupils WHERE lower(email COLLATE \"C\") = lower($1 COLLATE \"C\")";

constexpr const char* accountSelect =
    "SELECT p.id, p.user_name, p.full_name, p.password_hash, s.name, s.code,"
    " COALESCE(c.code || '-' || c.year_code, '')";

PupilAccount readAccount(const Result& rows, int row) {
    return {rows.integer(row, 0), rows.text(row, 1), rows.text(row, 2), rows.text(row, 3),
            rows.text(row, 4),    rows.text(row, 5), rows.text(row, 6)};
}

/// Of rows whose first columns are the id and user name of accounts whose
/// names fold alike, the one `userName` reaches (user_names.h).
std::optional<int> namedRow(const Result& rows, std::string_view userName) {
    std::vector<NamedAccount> accounts;
    for (int row = 0; row < rows.rows(); ++row) accounts.push_back({rows.integer(row, 0), rows.text(row, 1)});
    auto id = namedAccount(accounts, userName);
    for (int row = 0; id && row < rows.rows(); ++row) {
        if (accounts[static_cast<std::size_t>(row)].id == *id) return row;
    }
    return std::nullopt;
}

}  // namespace

PostgresStorage::PostgresStorage(const pg::ConnectionSettings& settings, int connections)
    : pool_(settings, connections) {
    pg::bringUpToDate(settings, pool_);
}

std::optional<PupilAccount> PostgresStorage::findPupil(std::string_view userName) {
    return read([&](Connection& db) -> std::optional<PupilAccount> {
        static const std::string sql = std::string(accountSelect) +
                                       " FROM pupils p JOIN schools s ON s.id = p.school_id"
                                       " LEFT JOIN classes c ON c.id = p.class_id"
                                       " WHERE p.name_key = $1 ORDER BY p.id";
        Result rows = db.exec(sql.c_str(), {foldedUserName(userName)});
        auto row = namedRow(rows, userName);
        if (!row) return std::nullopt;
        return readAccount(rows, *row);
    });
}

void PostgresStorage::addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                                 std::int64_t expiresAt) {
    write([&](Connection& db) {
        Transaction transaction(db);
        // The pupil's row lock keeps two logins at once from each trimming
        // the sessions without seeing the other's new one.
        db.exec("SELECT 1 FROM pupils WHERE id = $1 FOR UPDATE", {pupilId});
        db.exec("DELETE FROM sessions WHERE pupil_id = $1 AND expires_at <= $2", {pupilId, createdAt});
        db.exec("INSERT INTO sessions (token_hash, pupil_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
                {token, pupilId, createdAt, expiresAt});
        db.exec("DELETE FROM sessions WHERE pupil_id = $1 AND id NOT IN"
                " (SELECT id FROM sessions WHERE pupil_id = $1 ORDER BY id DESC LIMIT $2)",
                {pupilId, maxSessionsPerPupil});
        transaction.commit();
    });
}

std::optional<PupilAccount> PostgresStorage::findSession(std::string_view userName, const TokenHash& token,
                                                         std::int64_t now) {
    return read([&](Connection& db) -> std::optional<PupilAccount> {
        static const std::string sql = std::string(accountSelect) +
                                       " FROM sessions t JOIN pupils p ON p.id = t.pupil_id"
                                       " JOIN schools s ON s.id = p.school_id"
                                       " LEFT JOIN classes c ON c.id = p.class_id"
                                       " WHERE t.token_hash = $1 AND p.name_key = $2 AND t.expires_at > $3";
        Result rows = db.exec(sql.c_str(), {token, foldedUserName(userName), now});
        if (rows.empty()) return std::nullopt;
        return readAccount(rows, 0);
    });
}

std::optional<int> PostgresStorage::revokeSessions(std::string_view userName) {
    return write([&](Connection& db) -> std::optional<int> {
        Transaction transaction(db);
        Result rows = db.exec("SELECT id, user_name FROM pupils WHERE name_key = $1 ORDER BY id",
                              {foldedUserName(userName)});
        auto row = namedRow(rows, userName);
        if (!row) return std::nullopt;
        auto ended = db.exec("DELETE FROM sessions WHERE pupil_id = $1", {rows.integer(*row, 0)}).affected();
        transaction.commit();
        return static_cast<int>(ended);
    });
}

ReportResult PostgresStorage::addReport(const Report& report) {
    static_assert(wire::questionCount == 30, "the report statement merges 30 flags");
    // One statement, so one transaction and one round trip: the request id
    // is stored and the counters added together, or neither. A report whose
    // id is already stored (or is being stored by a transaction not yet
    // committed, which this one then waits for) adds nothing.
    return write([&](Connection& db) {
        Result stored = db.exec(
            "WITH fresh AS ("
            " INSERT INTO report_requests (pupil_id, rid, stored_at) SELECT $1, $9, $8 WHERE $9 <> ''"
            " ON CONFLICT (pupil_id, rid) DO NOTHING RETURNING 1)"
            " INSERT INTO progress AS p"
            " (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at, first_report_at)"
            " SELECT $1, $2, $3, $4, $5, $6, $7, $8, $8 WHERE $9 = '' OR EXISTS (SELECT 1 FROM fresh)"
            " ON CONFLICT (pupil_id, grp, app) DO UPDATE SET"
            " right_answers = p.right_answers + excluded.right_answers,"
            " answers = p.answers + excluded.answers,"
            " runs = p.runs + excluded.runs,"
            // The flags merged as wire::mergeFlags merges
            // them: the 30 items as bit strings, or'ed, written with commas
            // again. The upsert has the row locked and sees its latest
            // version, so reports of one pupil at once each merge into the
            // other's flags.
            " flags = CASE WHEN p.flags ~ '^[01](,[01]){29}$' THEN array_to_string(string_to_array("
            " (replace(p.flags, ',', '')::bit(30) | replace(excluded.flags, ',', '')::bit(30))::text, NULL), ',')"
            " ELSE excluded.flags END,"
            " updated_at = excluded.updated_at",
            {report.pupilId, report.group, report.app, report.right, report.answers, report.firstOfRun ? 1 : 0,
             report.flags, report.at, report.requestId});
        return stored.affected() == 1 ? ReportResult::Counted : ReportResult::AlreadyCounted;
    });
}

std::int64_t PostgresStorage::purgeRequestIds(std::int64_t storedBefore) {
    // In batches, each its own transaction, so that a purge of months of ids
    // neither meets the statement time-out nor holds its locks for long; and
    // by one instance at a time: the others, finding the lock taken, leave
    // the work to it. The lock is the schema's own, as the schema steps'
    // is: services in other schemas of the database purge their own ids.
    std::int64_t forgotten = 0;
    for (;;) {
        std::int64_t batch = write([&](Connection& db) -> std::int64_t {
            Transaction transaction(db);
            if (db.exec("SELECT pg_try_advisory_xact_lock(1447382093, hashtext(coalesce(current_schema(), '')))").text(0, 0) != "t") return 0;
            auto deleted = db.exec("DELETE FROM report_requests WHERE ctid = ANY (ARRAY("
                                   "SELECT ctid FROM report_requests WHERE stored_at < $1 LIMIT $2))",
                                   {storedBefore, purgeBatchRows})
                               .affected();
            transaction.commit();
            return deleted;
        });
        forgotten += batch;
        if (batch < purgeBatchRows) return forgotten;
    }
}

std::optional<Counters> PostgresStorage::counters(std::int64_t pupilId, int group, int app) {
    return read([&](Connection& db) -> std::optional<Counters> {
        Result rows = db.exec("SELECT right_answers, answers, runs, flags FROM progress"
                              " WHERE pupil_id = $1 AND grp = $2 AND app = $3",
                              {pupilId, group, app});
        if (rows.empty()) return std::nullopt;
        return readCounters(rows, 0, 0);
    });
}

bool PostgresStorage::userNameTaken(std::string_view userName) {
    return read([&](Connection& db) {
        return !db.exec("SELECT 1 FROM pupils WHERE name_key = $1", {foldedUserName(userName)}).empty();
    });
}

bool PostgresStorage::emailTaken(std::string_view email) {
    return read([&](Connection& db) {
        return !db.exec(emailUsedSql, {email}).empty();
    });
}

std::optional<Teacher> PostgresStorage::findTeacher(std::string_view code) {
    return read([&](Connection& db) -> std::optional<Teacher> {
        Result rows = db.exec("SELECT t.code, t.name, s.code, s.name FROM teachers t"
                              " JOIN schools s ON s.id = t.school_id WHERE t.code = $1",
                              {code});
        if (rows.empty()) return std::nullopt;
        return Teacher{rows.text(0, 0), rows.text(0, 1), School{rows.text(0, 2), rows.text(0, 3)}};
    });
}

std::vector<std::string> PostgresStorage::teacherClasses(std::string_view teacherCode) {
    return read([&](Connection& db) {
        Result rows = db.exec("SELECT c.code || '-' || c.year_code FROM classes c"
                              " JOIN teachers t ON t.id = c.teacher_id WHERE t.code = $1 ORDER BY c.id",
                              {teacherCode});
        std::vector<std::string> labels;
        for (int row = 0; row < rows.rows(); ++row) labels.push_back(rows.text(row, 0));
        return labels;
    });
}

RegisterResult PostgresStorage::addPupil(const NewPupil& pupil) {
    // Checked, then inserted. Registrations of names that fold alike take
    // turns on an advisory lock of the folded name, so that the second one's
    // check finds the first. An address taken at the same moment meets the
    // unique index instead; the pool runs the loser again and its check
    // then finds the winner.
    return write([&](Connection& db) {
        Transaction transaction(db);
        std::string nameKey = foldedUserName(pupil.userName);
        db.exec("SELECT pg_advisory_xact_lock(1447382092, hashtext($1))", {nameKey});
        if (!db.exec("SELECT 1 FROM pupils WHERE name_key = $1", {nameKey}).empty()) {
            return RegisterResult::UserNameTaken;
        }
        if (!pupil.email.empty() &&
            !db.exec(emailUsedSql, {pupil.email}).empty()) {
            return RegisterResult::EmailTaken;
        }

        std::int64_t teacherId = 0;
        std::int64_t schoolId = 0;
        if (!pupil.teacherCode.empty()) {
            Result teacher = db.exec("SELECT t.id, t.school_id, s.code FROM teachers t"
                                     " JOIN schools s ON s.id = t.school_id WHERE t.code = $1",
                                     {pupil.teacherCode});
            if (teacher.empty()) return RegisterResult::UnknownTeacher;
            if (teacher.text(0, 2) != pupil.schoolCode) return RegisterResult::UnknownSchool;
            teacherId = teacher.integer(0, 0);
            schoolId = teacher.integer(0, 1);
        } else {
            Result school = db.exec("SELECT id FROM schools WHERE code = $1", {pupil.schoolCode});
            if (school.empty()) return RegisterResult::UnknownSchool;
            schoolId = school.integer(0, 0);
        }

        auto [classCode, yearCode] = splitClassLabel(pupil.classLabel);
        Result schoolClass = db.exec("SELECT id, teacher_id FROM classes"
                                     " WHERE school_id = $1 AND code = $2 AND year_code = $3",
                                     {schoolId, classCode, yearCode});
        if (schoolClass.empty()) return RegisterResult::UnknownClass;
        if (teacherId != 0 && schoolClass.integer(0, 1) != teacherId) return RegisterResult::UnknownClass;
        if (teacherId == 0) teacherId = schoolClass.integer(0, 1);

        db.exec("INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
                " class_number, birth_date, email, country, created_at, name_key)"
                " VALUES ($1, $2, $3, $4, $5, $6, NULLIF($7, 0), NULLIF($8, ''), NULLIF($9, ''), NULLIF($10, ''), $11,"
                " $12)",
                {pupil.userName, pupil.fullName, pupil.passwordHash, schoolId, schoolClass.integer(0, 0), teacherId,
                 pupil.classNumber, pupil.birthDate, pupil.email, pupil.country, pupil.createdAt, nameKey});
        transaction.commit();
        return RegisterResult::Registered;
    });
}

AddResult PostgresStorage::addSchool(const School& school) {
    return write([&](Connection& db) {
        Result added = db.exec("INSERT INTO schools (code, name) VALUES ($1, $2) ON CONFLICT (code) DO NOTHING",
                               {school.code, school.name});
        return added.affected() == 1 ? AddResult::Added : AddResult::AlreadyExists;
    });
}

AddResult PostgresStorage::addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) {
    return write([&](Connection& db) {
        Transaction transaction(db);
        if (!db.exec("SELECT 1 FROM teachers WHERE code = $1", {code}).empty()) return AddResult::AlreadyExists;
        Result school = db.exec("SELECT id FROM schools WHERE code = $1", {schoolCode});
        if (school.empty()) return AddResult::MissingReference;
        db.exec("INSERT INTO teachers (code, name, school_id) VALUES ($1, $2, $3)", {code, name, school.integer(0, 0)});
        transaction.commit();
        return AddResult::Added;
    });
}

AddResult PostgresStorage::addClass(std::string_view teacherCode, std::string_view classCode,
                                    std::string_view yearCode) {
    return write([&](Connection& db) {
        Transaction transaction(db);
        Result teacher = db.exec("SELECT id, school_id FROM teachers WHERE code = $1", {teacherCode});
        if (teacher.empty()) return AddResult::MissingReference;
        Result added = db.exec("INSERT INTO classes (school_id, teacher_id, code, year_code) VALUES ($1, $2, $3, $4)"
                               " ON CONFLICT (school_id, code, year_code) DO NOTHING",
                               {teacher.integer(0, 1), teacher.integer(0, 0), classCode, yearCode});
        transaction.commit();
        return added.affected() == 1 ? AddResult::Added : AddResult::AlreadyExists;
    });
}

std::vector<PupilSummary> PostgresStorage::listPupils() {
    return read([&](Connection& db) {
        Transaction transaction(db, Transaction::ReadOnlySnapshot);
        Result rows = db.exec("SELECT p.id, p.user_name, p.full_name, s.code,"
                              " COALESCE(c.code || '-' || c.year_code, ''), COALESCE(p.email, '')"
                              " FROM pupils p JOIN schools s ON s.id = p.school_id"
                              " LEFT JOIN classes c ON c.id = p.class_id ORDER BY lower(p.user_name COLLATE \"C\")");
        std::vector<PupilSummary> pupils;
        std::map<std::int64_t, std::size_t> byId;
        for (int row = 0; row < rows.rows(); ++row) {
            byId[rows.integer(row, 0)] = pupils.size();
            pupils.push_back({rows.text(row, 1), rows.text(row, 2), rows.text(row, 3), rows.text(row, 4),
                              rows.text(row, 5), {}});
        }
        Result progress = db.exec("SELECT pupil_id, grp, app, right_answers, answers, runs, flags, first_report_at,"
                                  " updated_at FROM progress ORDER BY pupil_id, grp, app");
        for (int row = 0; row < progress.rows(); ++row) {
            auto pupil = byId.find(progress.integer(row, 0));
            if (pupil == byId.end()) continue;
            pupils[pupil->second].progress.push_back(readProgress(progress, row, 1));
        }
        transaction.commit();
        return pupils;
    });
}

std::vector<std::pair<std::string, std::string>> PostgresStorage::nameCollisions() {
    return read([&](Connection& db) {
        Result rows = db.exec("SELECT a.user_name, b.user_name FROM pupils a"
                              " JOIN pupils b ON b.name_key = a.name_key AND b.id > a.id ORDER BY a.id, b.id");
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int row = 0; row < rows.rows(); ++row) pairs.emplace_back(rows.text(row, 0), rows.text(row, 1));
        return pairs;
    });
}

}  // namespace server
