// Storage in one SQLite file inside the data folder, with a small pool of
// connections so that requests on different threads read at the same time.
// Writes are serialised in-process before they reach SQLite, so that they
// queue on a mutex instead of sleeping in SQLite's busy handler; the busy
// time-out still covers other processes (the admin command line).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sqlite_connection.h"
#include "server/storage.h"

namespace server {

class SqliteStorage : public Storage {
public:
    static constexpr const char* fileName = "platform.sqlite3";

    /// Opens `dataFolder`/platform.sqlite3, creating the folder (readable by
    /// its owner alone) and the database as needed, and migrates its schema.
    SqliteStorage(const std::filesystem::path& dataFolder, int connections);
    ~SqliteStorage() override;

    std::optional<PupilAccount> findPupil(std::string_view userName) override;
    void addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                    std::int64_t expiresAt) override;
    std::optional<PupilAccount> findSession(std::string_view userName, const TokenHash& token,
                                            std::int64_t now) override;
    std::optional<int> revokeSessions(std::string_view userName) override;

    void addReport(const Report& report) override;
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

private:
    class Lease;

    /// Runs `work` in a transaction of that kind on a pooled connection,
    /// committed when `work` returns.
    template <typename Work>
    auto inTransaction(sqlite::Transaction::Kind kind, Work&& work);
    template <typename Work>
    auto read(Work&& work);
    template <typename Work>
    auto write(Work&& work);

    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<std::unique_ptr<sqlite::Connection>> idle_;
    std::mutex writeMutex_;
};

}  // namespace server
