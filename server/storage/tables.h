// The statements of one transaction, each named for what it does to the
// tables. Which of them run, in which order and on what condition is the
// storage's rule (database_storage.h). Their SQL is written once for SQLite
// and PostgreSQL: what both write alike (most of it), and where they differ
// (the locks, an address compared without regard to case, the list's order,
// the purge) the database's own text, its `SqlDialect`. Parameters are
// written $1, $2, ... and bound by their number on both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/rules/user_names.h"
#include "server/storage/sql_statement.h"
#include "server/storage/storage.h"

namespace server {

/// One pupil's counters of one app: the key of a `progress` row.
struct CounterKey {
    std::int64_t pupilId = 0;
    int group = 0;
    int app = 0;
};

/// A teacher with the ids a registration or a new class needs.
struct TeacherRow {
    std::int64_t id = 0;
    std::int64_t schoolId = 0;
    Teacher teacher;
};

/// A class of a school and its teacher.
struct ClassRow {
    std::int64_t id = 0;
    std::int64_t teacherId = 0;
};

/// A pupil with the id its counter rows name.
struct PupilRow {
    std::int64_t id = 0;
    PupilSummary summary;  ///< without its progress
};

/// A counter row with the pupil it belongs to.
struct ProgressRow {
    std::int64_t pupilId = 0;
    PupilProgress progress;
};

/// The statements a database writes in its own way.
struct SqlDialect {
    /// $1 an e-mail address: a row when a pupil has it, whatever its ASCII case.
    const char* emailUsed;
    /// pupilRows's columns, in the order of the admin's list.
    const char* pupilList;
    /// $1 one of a name's looks and $2 which (0 the small, 1 the capitals),
    /// $1 a pupil's id, $1 to $3 a counter row's key (as countersSql): each
    /// waits for a transaction that took the same lock, and holds it until
    /// this one ends; the counter row's also reads it. nullptr where nothing
    /// needs to wait (one writer does every write).
    const char* lockNameLook;
    const char* lockPupil;
    const char* lockCounters;
    /// One row, 1 when this transaction is to purge request ids and 0 while
    /// another instance is purging them; nullptr when it always is.
    const char* purgeTurn;
    /// $1 stored before, $2 the most ids: forgets them.
    const char* forgetRequestIds;
    /// Run before a page's reads of the answers, in their transaction: how
    /// the database is to plan them; nullptr for nothing.
    const char* beforeAnswerReads = nullptr;
};

/// Whose answers a page reads: a class's pupils', or one pupil's.
enum class AnswersOf { Class, Pupil };

class Tables {
public:
    /// The statements on `db`, which is in the storage's transaction already.
    Tables(SqlStatements& db, const SqlDialect& dialect) : db_(db), dialect_(dialect) {}

    // Pupils. A name key is a user name's folded form (user_names.h).
    /// The accounts whose names have this key, the oldest first.
    std::vector<PupilAccount> accountsNamed(std::string_view nameKey);
    /// True when a pupil's name has this key or one of these looks
    /// (user_names.h, nameLooks).
    bool nameTaken(std::string_view nameKey, const NameLooks& looks);
    /// An address in use, compared without regard to ASCII case.
    bool emailUsed(std::string_view email);
    /// Until the transaction ends, another one that takes either of the
    /// same looks waits here, the small one's first; where one writer does
    /// every write, there is nothing to wait for.
    void lockNameLooks(const NameLooks& looks);
    void insertPupil(const NewPupil& pupil, std::string_view nameKey, const NameLooks& looks, std::int64_t schoolId,
                     std::int64_t classId, std::int64_t teacherId);
    /// Every pupil, in the order the admin's list shows them.
    std::vector<PupilRow> pupilRows();
    /// Every counter row, by pupil, group and app.
    std::vector<ProgressRow> progressRows();
    /// Pairs of pupils whose names fold or look alike, in the order made.
    std::vector<std::pair<std::string, std::string>> nameCollisions();
    /// Replaces the password hash `oldHash` of the pupil or teacher `id`;
    /// false when it is not the stored one.
    bool renewPasswordHash(PasswordOwner owner, std::int64_t id, std::string_view oldHash, std::string_view newHash);

    // The pupils' sessions.
    /// Until the transaction ends, another one that locks the same pupil
    /// waits here (as lockNameLooks).
    void lockPupil(std::int64_t pupilId);
    std::optional<PupilAccount> sessionAccount(const TokenHash& token, std::string_view nameKey, std::int64_t now);
    void insertSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt, std::int64_t expiresAt);
    /// Drops the pupil's sessions that expire at or before `now`.
    void dropExpiredSessions(std::int64_t pupilId, std::int64_t now);
    /// Drops all but the pupil's newest `count` sessions.
    void keepNewestSessions(std::int64_t pupilId, int count);
    /// Drops every session of the pupil; how many there were.
    int dropSessions(std::int64_t pupilId);

    // Progress.
    /// Stores the pair; false when it was stored before (by this
    /// transaction's turn, any other that stored it has committed).
    bool storeRequestId(std::int64_t pupilId, std::string_view requestId, std::int64_t at);
    /// Forgets at most `limit` ids stored before `storedBefore`; how many.
    /// None while another instance of the service is forgetting them.
    std::int64_t forgetRequestIds(std::int64_t storedBefore, std::int64_t limit);
    std::optional<Counters> counters(const CounterKey& key);
    /// The row as `counters` reads it, locked until the transaction ends, so
    /// that it can be written back from what was read.
    std::optional<Counters> lockCounters(const CounterKey& key);
    /// A new row whose first and latest report are at `at`; false (nothing
    /// written) when another transaction has made the row meanwhile.
    bool insertCounters(const CounterKey& key, const Counters& counters, std::int64_t at);
    /// Overwrites the row's counters and its latest report's time.
    void updateCounters(const CounterKey& key, const Counters& counters, std::int64_t at);

    // Schools, teachers and classes.
    std::optional<std::int64_t> schoolId(std::string_view code);
    void insertSchool(const School& school);
    std::optional<TeacherRow> teacher(std::string_view code);
    void insertTeacher(std::string_view code, std::string_view name, std::int64_t schoolId);
    std::optional<ClassRow> schoolClass(std::int64_t schoolId, std::string_view classCode, std::string_view yearCode);
    void insertClass(std::int64_t schoolId, std::int64_t teacherId, std::string_view classCode,
                     std::string_view yearCode);
    /// "5A-26" for each of the teacher's classes, in the order they were added.
    std::vector<std::string> classLabels(std::string_view teacherCode);

    // The teachers' pages.
    std::optional<TeacherAccount> teacherAccount(std::string_view code);
    /// False when there is no such teacher.
    bool setTeacherPasswordHash(std::string_view code, std::string_view passwordHash);
    /// Drops every teacher's sessions that expire at or before `now` or were
    /// last used before `idleBefore`.
    void dropStaleTeacherSessions(std::int64_t now, std::int64_t idleBefore);
    void insertTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                              std::int64_t expiresAt);
    std::optional<TeacherSession> teacherSession(const TokenHash& token);
    /// Moves the session's last use to `usedAt` unless it is later already.
    void touchTeacherSession(const TokenHash& token, std::int64_t usedAt);
    void dropTeacherSession(const TokenHash& token);
    std::vector<ClassOverview> classOverviews(std::int64_t teacherId, std::int64_t activeSince);
    /// The class when it is the teacher's.
    std::optional<ClassInfo> teachersClass(std::int64_t teacherId, std::int64_t classId);
    /// The class's pupils, without their progress.
    std::vector<ClassPupil> classPupils(std::int64_t classId);
    /// The counter rows of the class's pupils, by pupil, group and app.
    std::vector<ProgressRow> classProgress(std::int64_t classId);
    /// The pupil, without progress, and their class, when it is the teacher's.
    std::optional<PupilReport> teachersPupil(std::int64_t teacherId, std::int64_t pupilId);
    /// The pupil's counter rows, by group and app.
    std::vector<PupilProgress> pupilProgress(std::int64_t pupilId);
    void setPupilPasswordHash(std::int64_t pupilId, std::string_view passwordHash);

    // The answers table (answer_tables.cpp).
    /// The report's row; nothing for a report that names no item.
    void insertAnswer(const Report& report);
    /// The school year (2026 for 2025/26) of the class `id`, or of the
    /// pupil `id`'s class, when it is the teacher's.
    std::optional<int> answersYear(AnswersOf whose, std::int64_t teacherId, std::int64_t id);
    /// Their answers in the school year per pupil, app and item.
    std::vector<ItemTally> answerTallies(AnswersOf whose, std::int64_t id, int schoolYear);
    /// Their answers in the school year per hour, from `from` on, in order.
    std::vector<HourCount> answerHours(AnswersOf whose, std::int64_t id, int schoolYear, std::int64_t from);
    /// The dialect's set-up of the answers' reads.
    void prepareAnswerReads();

    /// The statement that reads a counter row.
    static constexpr const char* countersSql =
        "SELECT right_answers, answers, runs, flags FROM progress WHERE pupil_id = $1 AND grp = $2 AND app = $3";

private:
    SqlRows run(const char* sql, std::initializer_list<SqlValue> params = {}) { return db_.run(sql, params); }

    /// The columns of a counter row, `g` being the progress table, and
    /// their reading from column `first` on.
    static constexpr const char* progressColumns =
        "g.grp, g.app, g.right_answers, g.answers, g.runs, g.flags, g.first_report_at, g.updated_at";
    static PupilProgress readProgress(const SqlRows& rows, int first);
    /// right_answers, answers, runs, flags; the statement's first row.
    static std::optional<Counters> firstCounters(SqlRows rows);

    SqlStatements& db_;
    const SqlDialect& dialect_;
};

}  // namespace server
