// Storage in one SQLite file inside the data folder, with a small pool of
// connections so that requests on different threads read at the same time.
// Every write goes to one writer connection on a thread of its own
// (sqlite_group_writer.h), so that writes queue in-process instead of
// sleeping in SQLite's busy handler, and writes that arrive together share
// one commit and one sync; the busy time-out still covers other processes
// (the admin command line).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_group_writer.h"
#include "server/storage/storage.h"

namespace server {

class SqliteStorage : public Storage {
public:
    static constexpr const char* fileName = "platform.sqlite3";

    /// Opens `dataFolder`/platform.sqlite3, creating the folder (readable by
    /// its owner alone) and the database as needed, and migrates its schema.
    /// `connections` serve the reads; one more does the writes.
    SqliteStorage(const std::filesystem::path& dataFolder, int connections,
                  sqlite::WriteGrouping grouping = {});
    ~SqliteStorage() override;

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

    /// The writer's groups committed so far and the writes they held.
    std::pair<std::size_t, std::size_t> writeGroups() const {
        return {writer_->groupsCommitted(), writer_->writesCommitted()};
    }

private:
    class Lease;

    /// Runs `work` in a read transaction on a pooled connection.
    template <typename Work>
    auto read(Work&& work);
    /// Runs `work` in the writer's next group; returns once it is committed.
    template <typename Work>
    auto write(Work&& work);
    /// The same two, for the operations defined in other files (the
    /// templates above live in sqlite_storage.cpp).
    void readWith(const std::function<void(sqlite::Connection&)>& work);
    void writeWith(const std::function<void(sqlite::Connection&)>& work);

    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<std::unique_ptr<sqlite::Connection>> idle_;
    std::unique_ptr<sqlite::GroupWriter> writer_;
};

}  // namespace server
