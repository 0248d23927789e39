// What the service keeps: schools, teachers and their classes, pupils with
// their password hashes, login sessions and the progress counters. The
// endpoints and the admin commands see only this interface; SQLite is the
// embedded implementation (sqlite_storage.h), and a server database can take
// its place by implementing the same operations.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/rules/tokens.h"
#include "server/storage/answer_records.h"
#include "server/storage/class_records.h"

namespace server {

/// The storage could not do what was asked (disk full, database locked for
/// too long, a corrupt file). Nothing of the operation took effect.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A pupil as the login replies need it.
struct PupilAccount {
    std::int64_t id = 0;
    std::string userName;
    std::string fullName;
    std::string passwordHash;
    std::string schoolName;
    std::string schoolCode;
    std::string classLabel;  ///< e.g. "5A-26"; "" when the pupil has no class
};

/// One answer report, already checked.
struct Report {
    std::int64_t pupilId = 0;
    int group = 0;
    int app = 0;
    bool firstOfRun = false;
    int right = 0;
    int answers = 0;
    std::string flags;
    std::int64_t at = 0;  ///< seconds since the epoch
    /// The client's id of this report, the same on every resend of it (32
    /// lower-case hex digits); "" from a client that sends none.
    std::string requestId;
    /// The item answered, when the report names one: a row of the answers
    /// table, added with the counters (and, like them, once per request id).
    std::optional<ReportedAnswer> answer = std::nullopt;
};

/// What became of a report handed to Storage::addReport.
enum class ReportResult {
    Counted,         ///< added to the counters
    AlreadyCounted,  ///< its pupil and request id were stored before: nothing added
};

struct School {
    std::string code;
    std::string name;
};

struct Teacher {
    std::string code;
    std::string name;
    School school;
};

/// A pupil to create, from the registration form or the admin command line.
struct NewPupil {
    std::string userName;
    std::string fullName;
    std::string passwordHash;
    std::string schoolCode;
    std::string classLabel;   ///< a class of the school, e.g. "5A-26"
    std::string teacherCode;  ///< "" for a pupil added by the admin; else the class must be this teacher's
    int classNumber = 0;      ///< the pupil's number in the class, 0 when not given
    std::string birthDate;
    std::string email;        ///< "" when not given
    std::string country;
    std::int64_t createdAt = 0;
};

enum class RegisterResult {
    Registered,
    UserNameTaken,
    EmailTaken,
    UnknownTeacher,
    UnknownSchool,  ///< no such school, or not the teacher's school
    UnknownClass,   ///< not a class of that school (or of that teacher)
};

/// Whose password hash Storage::renewPasswordHash replaces.
enum class PasswordOwner { Pupil, Teacher };

enum class AddResult {
    Added,
    AlreadyExists,
    MissingReference,  ///< the school or teacher it belongs to does not exist
};

struct PupilSummary {
    std::string userName;
    std::string fullName;
    std::string schoolCode;
    std::string classLabel;
    std::string email;
    std::vector<PupilProgress> progress;
};

/// Every operation is atomic: it takes effect as a whole or, when it raises
/// StorageError, not at all. Implementations are safe to call from many
/// threads at once. User names come in NFC and compare by their folded form
/// (user_names.h); where accounts made before names were folded share one,
/// a name reaches the account it names exactly, or none. A new name is
/// taken when an account's name folds or looks like it. E-mail addresses
/// compare without regard to ASCII case; codes compare exactly.
class Storage {
public:
    virtual ~Storage() = default;

    // Accounts and sessions.
    virtual std::optional<PupilAccount> findPupil(std::string_view userName) = 0;
    /// Stores a session; drops the pupil's expired ones and keeps at most the
    /// newest `maxSessionsPerPupil`.
    virtual void addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                            std::int64_t expiresAt) = 0;
    /// The pupil `userName` when `token` is one of their sessions and has not
    /// expired at `now`.
    virtual std::optional<PupilAccount> findSession(std::string_view userName, const TokenHash& token,
                                                    std::int64_t now) = 0;
    /// Ends every session of the pupil; nullopt when there is no such pupil.
    virtual std::optional<int> revokeSessions(std::string_view userName) = 0;
    /// Replaces the password hash `oldHash` of the pupil or teacher `id`
    /// with `newHash`, the same password hashed at today's limits; sessions
    /// stay. Changes nothing and gives false when the stored hash is no
    /// longer `oldHash` (the password was changed meanwhile).
    virtual bool renewPasswordHash(PasswordOwner owner, std::int64_t id, std::string_view oldHash,
                                   std::string_view newHash) = 0;

    // Progress.
    /// Adds the report's answers to the pupil's counters for its app and
    /// merges its flags into the stored ones (wire::mergeFlags: a flag once 1
    /// stays 1), in one transaction.
    ///
    /// A report with a request id counts at most once for its pupil: the
    /// (pupil, request id) pair is stored in the same transaction as the
    /// counters, with the report's `at`, and a report whose pair is already
    /// stored changes nothing and gives AlreadyCounted. The same id from
    /// another pupil is another pair. A report without an id always counts.
    /// Pairs are kept until purgeRequestIds removes them.
    virtual ReportResult addReport(const Report& report) = 0;
    /// Forgets the request ids stored before `storedBefore` (the report's
    /// `at`); after that a report with one of them would count again.
    /// Returns how many were forgotten. Unlike the other operations it may
    /// take several transactions: one that fails leaves some of the ids for
    /// the next purge, which is harmless.
    virtual std::int64_t purgeRequestIds(std::int64_t storedBefore) = 0;
    virtual std::optional<Counters> counters(std::int64_t pupilId, int group, int app) = 0;
    /// Every report that names its item adds a row to the answers table in
    /// addReport's transaction, with the counters; a report counted before
    /// adds none. The answers of a class's pupils in the class's school year
    /// (answer_records.h), when it is the teacher's class: per pupil and
    /// item, and per hour from `hoursFrom` on. Its reads see one moment.
    virtual std::optional<AnswerSummary> classAnswers(std::int64_t teacherId, std::int64_t classId,
                                                      std::int64_t hoursFrom) = 0;
    /// The same for one pupil, in their class's school year.
    virtual std::optional<AnswerSummary> pupilAnswers(std::int64_t teacherId, std::int64_t pupilId,
                                                      std::int64_t hoursFrom) = 0;

    // Registration.
    virtual bool userNameTaken(std::string_view userName) = 0;
    virtual bool emailTaken(std::string_view email) = 0;
    virtual std::optional<Teacher> findTeacher(std::string_view code) = 0;
    /// The teacher's class labels in the order they were added.
    virtual std::vector<std::string> teacherClasses(std::string_view teacherCode) = 0;
    virtual RegisterResult addPupil(const NewPupil& pupil) = 0;

    // Administration.
    virtual AddResult addSchool(const School& school) = 0;
    virtual AddResult addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) = 0;
    virtual AddResult addClass(std::string_view teacherCode, std::string_view classCode,
                               std::string_view yearCode) = 0;
    virtual std::vector<PupilSummary> listPupils() = 0;
    /// Pairs of accounts whose names fold to the same form or look alike
    /// (only accounts made before names were compared so can), in the order
    /// they were made.
    virtual std::vector<std::pair<std::string, std::string>> nameCollisions() = 0;

    // The teachers' pages. Every operation on a class or a pupil names the
    // teacher asking, and finds nothing (changes nothing) outside that
    // teacher's own classes.
    virtual std::optional<TeacherAccount> findTeacherAccount(std::string_view code) = 0;
    /// Gives the teacher a new password hash; false when there is no such teacher.
    virtual bool setTeacherPassword(std::string_view code, std::string_view passwordHash) = 0;
    /// Stores a session; drops every teacher's sessions that have expired or
    /// have not been used since `idleBefore`.
    virtual void addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                                   std::int64_t expiresAt, std::int64_t idleBefore) = 0;
    virtual std::optional<TeacherSession> findTeacherSession(const TokenHash& token) = 0;
    virtual void touchTeacherSession(const TokenHash& token, std::int64_t usedAt) = 0;
    virtual void endTeacherSession(const TokenHash& token) = 0;
    /// The teacher's classes with their pupils' totals; `activeSince` is the
    /// time from which a report makes a pupil count as active.
    virtual std::vector<ClassOverview> classOverviews(std::int64_t teacherId, std::int64_t activeSince) = 0;
    /// A class with its pupils and their counters, in one query per table.
    virtual std::optional<ClassReport> classReport(std::int64_t teacherId, std::int64_t classId) = 0;
    virtual std::optional<PupilReport> pupilReport(std::int64_t teacherId, std::int64_t pupilId) = 0;
    /// Gives the pupil a new password hash and ends all their sessions;
    /// false when the pupil is not in one of the teacher's classes.
    virtual bool setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) = 0;
    /// Ends all the pupil's sessions; how many, or nullopt when the pupil is
    /// not in one of the teacher's classes.
    virtual std::optional<int> endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) = 0;

    static constexpr int maxSessionsPerPupil = 20;
};

}  // namespace server
