// The storage on a database: every operation's rules, written once for
// SQLite and PostgreSQL alike. What a registration checks and in which
// order, which counters a report adds and how its flags merge, what a
// request id means, which sessions a login keeps: all of it is here, over
// the statements of `Tables`. A database adds its SQL (its `Tables`) and
// its transactions (read, readTogether, write), nothing else.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "server/storage/storage.h"
#include "server/storage/tables.h"

namespace server {

class DatabaseStorage : public Storage {
public:
    /// Request ids forgotten in one transaction of purgeRequestIds, so that
    /// a purge of months of ids neither meets a statement time-out nor holds
    /// its locks for long.
    static constexpr std::int64_t purgeBatchRows = 5000;

    std::optional<PupilAccount> findPupil(std::string_view userName) final;
    void addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt, std::int64_t expiresAt) final;
    std::optional<PupilAccount> findSession(std::string_view userName, const TokenHash& token, std::int64_t now) final;
    std::optional<int> revokeSessions(std::string_view userName) final;
    bool renewPasswordHash(PasswordOwner owner, std::int64_t id, std::string_view oldHash,
                           std::string_view newHash) final;

    ReportResult addReport(const Report& report) final;
    std::int64_t purgeRequestIds(std::int64_t storedBefore) final;
    std::optional<Counters> counters(std::int64_t pupilId, int group, int app) final;
    // The answers table's reads (database_answers.cpp).
    std::optional<AnswerSummary> classAnswers(std::int64_t teacherId, std::int64_t classId,
                                              std::int64_t hoursFrom) final;
    std::optional<AnswerSummary> pupilAnswers(std::int64_t teacherId, std::int64_t pupilId,
                                              std::int64_t hoursFrom) final;

    bool userNameTaken(std::string_view userName) final;
    bool emailTaken(std::string_view email) final;
    std::optional<Teacher> findTeacher(std::string_view code) final;
    std::vector<std::string> teacherClasses(std::string_view teacherCode) final;
    RegisterResult addPupil(const NewPupil& pupil) final;

    AddResult addSchool(const School& school) final;
    AddResult addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) final;
    AddResult addClass(std::string_view teacherCode, std::string_view classCode, std::string_view yearCode) final;
    std::vector<PupilSummary> listPupils() final;
    std::vector<std::pair<std::string, std::string>> nameCollisions() final;

    // The teachers' pages (database_teacher_storage.cpp).
    std::optional<TeacherAccount> findTeacherAccount(std::string_view code) final;
    bool setTeacherPassword(std::string_view code, std::string_view passwordHash) final;
    void addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                           std::int64_t expiresAt, std::int64_t idleBefore) final;
    std::optional<TeacherSession> findTeacherSession(const TokenHash& token) final;
    void touchTeacherSession(const TokenHash& token, std::int64_t usedAt) final;
    void endTeacherSession(const TokenHash& token) final;
    std::vector<ClassOverview> classOverviews(std::int64_t teacherId, std::int64_t activeSince) final;
    std::optional<ClassReport> classReport(std::int64_t teacherId, std::int64_t classId) final;
    std::optional<PupilReport> pupilReport(std::int64_t teacherId, std::int64_t pupilId) final;
    bool setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) final;
    std::optional<int> endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) final;

protected:
    using Work = std::function<void(Tables&)>;

    /// Runs `work`, which reads only, and where each of its reads may see
    /// the database at a moment of its own. Raises StorageError.
    virtual void read(const Work& work) = 0;
    /// Runs `work`, whose reads all see one moment of the database.
    virtual void readTogether(const Work& work) = 0;
    /// Runs `work` in one write transaction, which takes effect whole or,
    /// when this raises StorageError, not at all. `work` may run more than
    /// once (the database undid a run of it); only its last run counts, so
    /// it keeps nothing of a run but what it returns.
    virtual void write(const Work& work) = 0;

private:
    template <typename Run, typename Operation>
    static auto through(Run&& run, Operation&& operation) {
        using Result = std::invoke_result_t<Operation, Tables&>;
        if constexpr (std::is_void_v<Result>) {
            run([&](Tables& tables) { operation(tables); });
        } else {
            std::optional<Result> result;
            run([&](Tables& tables) { result = operation(tables); });
            return std::move(*result);
        }
    }
    template <typename Operation>
    auto reading(Operation&& operation) {
        return through([this](const Work& work) { read(work); }, std::forward<Operation>(operation));
    }
    template <typename Operation>
    auto readingTogether(Operation&& operation) {
        return through([this](const Work& work) { readTogether(work); }, std::forward<Operation>(operation));
    }
    template <typename Operation>
    auto writing(Operation&& operation) {
        return through([this](const Work& work) { write(work); }, std::forward<Operation>(operation));
    }
};

}  // namespace server
