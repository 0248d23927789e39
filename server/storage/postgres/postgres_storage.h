// Storage on PostgreSQL, for several instances of the service sharing one
// database (docs/scale.md). The same tables and rules as SqliteStorage:
// every operation is one transaction, each write at the isolation it needs
// (counters added in the statement that stores them, never read and
// written back by the service), parameters bound, never pasted into SQL.
#pragma once

#include "server/storage/postgres/postgres_pool.h"
#include "server/storage/storage.h"

namespace server {

class PostgresStorage : public Storage {
public:
    /// Request ids forgotten in one transaction of purgeRequestIds.
    static constexpr std::int64_t purgeBatchRows = 5000;

    /// Connects and brings the schema up to date (see pg::bringUpToDate); raises
    /// StorageError when the database cannot be reached or is newer.
    /// `connections` is the size of the pool.
    PostgresStorage(const pg::ConnectionSettings& settings, int connections);

    std::optional<PupilAccount> findPupil(std::string_view userName) override;
    void addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                    std::int64_t expiresAt) override;
    std::optional<PupilAccount> findSession(std::string_view userName, const TokenHash& token,
                                            std::int64_t now) override;
    std::optional<int> revokeSessions(std::string_view userName) override;

    ReportResult addReport(const Report& report) override;
    std::int64_t purgeRequestIds(std::int64_t storedBefore) override;
    std::optional<Counters> counters(std::int64_t pupilId, int group, int app) override;

    bool userNameTaken(std::string_view userName) override;
    bool emailTaken(std::string_view email) override;
    std::optional<Teacher> findTeacher(std::string_view code) override;
    std::vector<std::string> teacherClasses(std::string_view teacherCode) override;
    RegisterResult addPupil(const NewPupil& pupil) override;

    AddResult addSchool(const School& school) override;
    AddResult addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) override;
    AddResult addClass(std::string_view teacherCode, std::string_view classCode,
                       std::string_view yearCode) override;
    std::vector<PupilSummary> listPupils() override;
    std::vector<std::pair<std::string, std::string>> nameCollisions() override;

    // The teachers' pages (postgres_teacher_storage.cpp).
    std::optional<TeacherAccount> findTeacherAccount(std::string_view code) override;
    bool setTeacherPassword(std::string_view code, std::string_view passwordHash) override;
    void addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                           std::int64_t expiresAt, std::int64_t idleBefore) override;
    std::optional<TeacherSession> findTeacherSession(const TokenHash& token) override;
    void touchTeacherSession(const TokenHash& token, std::int64_t usedAt) override;
    void endTeacherSession(const TokenHash& token) override;
    std::vector<ClassOverview> classOverviews(std::int64_t teacherId, std::int64_t activeSince) override;
    std::optional<ClassReport> classReport(std::int64_t teacherId, std::int64_t classId) override;
    std::optional<PupilReport> pupilReport(std::int64_t teacherId, std::int64_t pupilId) override;
    bool setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) override;
    std::optional<int> endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) override;

    /// Connections the pool has made so far.
    int connectionsMade() const { return pool_.connectionsMade(); }
    /// The pool, for what else keeps its data in this database (the login
    /// limiter's counts).
    pg::ConnectionPool& pool() { return pool_; }

private:
    template <typename Work>
    auto read(Work&& work) {
        return pool_.run(pg::ConnectionPool::Rerun::IfLost, std::forward<Work>(work));
    }
    template <typename Work>
    auto write(Work&& work) {
        return pool_.run(pg::ConnectionPool::Rerun::OnlyIfNothingSent, std::forward<Work>(work));
    }

    pg::ConnectionPool pool_;
};

}  // namespace server
