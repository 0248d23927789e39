#include "server/storage/sqlite/sqlite_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <type_traits>

#include "server/rules/class_label.h"
#include "server/rules/user_names.h"
#include "server/storage/data_folder.h"
#include "server/storage/sqlite/sqlite_schema.h"
#include "wire/question_flags.h"

namespace server {

using sqlite::Connection;
using sqlite::Query;
using sqlite::Transaction;

/// A connection taken from the pool, given back when the lease ends.
class SqliteStorage::Lease {
public:
    explicit Lease(SqliteStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.poolMutex_);
        owner_.poolFreed_.wait(lock, [&] { return !owner_.idle_.empty(); });
        connection_ = std::move(owner_.idle_.back());
        owner_.idle_.pop_back();
    }
    ~Lease() {
        {
            std::lock_guard lock(owner_.poolMutex_);
            owner_.idle_.push_back(std::move(connection_));
        }
        owner_.poolFreed_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() { return *connection_; }

private:
    SqliteStorage& owner_;
    std::unique_ptr<Connection> connection_;
};

namespace {

/// Creates the folder and an empty database file readable by the owner
/// alone; SQLite gives its -wal and -shm files the same permissions.
void prepareFiles(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (std::error_code error = createPrivateFolder(folder)) {
        throw StorageError("cannot create " + folder.string() + ": " + error.message());
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StorageError("cannot open " + file.string() + ": " + std::strerror(errno));
    ::close(fd);
}

constexpr const char* accountColumns =
    "p.id, p.user_name, p.full_name, p.password_hash, s.name, s.code,"
    " COALESCE(c.code || '-' || c.year_code, '')";

PupilAccount readAccount(const Query& query) {
    return {query.integer(0), query.text(1), query.text(2), query.text(3),
            query.text(4),    query.text(5), query.text(6)};
}

/// The pupil a user name reaches (see namedAccount).
std::optional<std::int64_t> pupilNamed(Connection& db, std::string_view userName) {
    auto query = db.query("SELECT id, user_name FROM pupils WHERE name_key = ?1 ORDER BY id");
    query.bind(1, foldedUserName(userName));
    std::vector<NamedAccount> accounts;
    while (query.step()) accounts.push_back({query.integer(0), query.text(1)});
    return namedAccount(accounts, userName);
}

}  // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& dataFolder, int connections,
                             sqlite::WriteGrouping grouping) {
    auto file = dataFolder / fileName;
    prepareFiles(dataFolder, file);
    auto first = std::make_unique<Connection>(file);
    {
        auto mode = first->query("PRAGMA journal_mode");
        if (!mode.step() || mode.text(0) != "wal") {
            throw StorageError("the file system of " + dataFolder.string() +
                               " does not support SQLite's write-ahead log");
        }
    }
    sqlite::migrate(*first);
    writer_ = std::make_unique<sqlite::GroupWriter>(std::move(first), grouping);
    for (int i = 0; i < std::max(1, connections); ++i) {
        idle_.push_back(std::make_unique<Connection>(file));
    }
}

SqliteStorage::~SqliteStorage() = default;

template <typename Work>
auto SqliteStorage::read(Work&& work) {
    Lease lease(*this);
    Transaction transaction(*lease, Transaction::Read);
    if constexpr (std::is_void_v<std::invoke_result_t<Work, Connection&>>) {
        work(*lease);
        transaction.commit();
    } else {
        auto result = work(*lease);
        transaction.commit();
        return result;
    }
}

template <typename Work>
auto SqliteStorage::write(Work&& work) {
    using Result = std::invoke_result_t<Work, Connection&>;
    if constexpr (std::is_void_v<Result>) {
        writer_->run([&](Connection& db) { work(db); });
    } else {
        std::optional<Result> result;
        writer_->run([&](Connection& db) { result = work(db); });
        return std::move(*result);
    }
}

void SqliteStorage::readWith(const std::function<void(Connection&)>& work) { read(work); }

void SqliteStorage::writeWith(const std::function<void(Connection&)>& work) { write(work); }

std::optional<PupilAccount> SqliteStorage::findPupil(std::string_view userName) {
    return read([&](Connection& db) -> std::optional<PupilAccount> {
        auto id = pupilNamed(db, userName);
        if (!id) return std::nullopt;
        static const std::string sql = std::string("SELECT ") + accountColumns +
                                       " FROM pupils p JOIN schools s ON s.id = p.school_id"
                                       " LEFT JOIN classes c ON c.id = p.class_id"
                                       " WHERE p.id = ?1";
        auto query = db.query(sql.c_str());
        query.bind(1, *id);
        if (!query.step()) return std::nullopt;
        return readAccount(query);
    });
}

void SqliteStorage::addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                               std::int64_t expiresAt) {
    write([&](Connection& db) {
        db.query("DELETE FROM sessions WHERE pupil_id = ?1 AND expires_at <= ?2")
            .bind(1, pupilId)
            .bind(2, createdAt)
            .run();
        db.query("INSERT INTO sessions (token_hash, pupil_id, created_at, expires_at)"
                 " VALUES (?1, ?2, ?3, ?4)")
            .bind(1, token)
            .bind(2, pupilId)
            .bind(3, createdAt)
            .bind(4, expiresAt)
            .run();
        db.query("DELETE FROM sessions WHERE pupil_id = ?1 AND id NOT IN"
                 " (SELECT id FROM sessions WHERE pupil_id = ?1 ORDER BY id DESC LIMIT ?2)")
            .bind(1, pupilId)
            .bind(2, static_cast<std::int64_t>(maxSessionsPerPupil))
            .run();
    });
}

std::optional<PupilAccount> SqliteStorage::findSession(std::string_view userName, const TokenHash& token,
                                                       std::int64_t now) {
    return read([&](Connection& db) -> std::optional<PupilAccount> {
        static const std::string sql = std::string("SELECT ") + accountColumns +
                                       " FROM sessions t JOIN pupils p ON p.id = t.pupil_id"
                                       " JOIN schools s ON s.id = p.school_id"
                                       " LEFT JOIN classes c ON c.id = p.class_id"
                                       " WHERE t.token_hash = ?1 AND p.name_key = ?2 AND t.expires_at > ?3";
        auto query = db.query(sql.c_str());
        query.bind(1, token).bind(2, foldedUserName(userName)).bind(3, now);
        if (!query.step()) return std::nullopt;
        return readAccount(query);
    });
}

std::optional<int> SqliteStorage::revokeSessions(std::string_view userName) {
    return write([&](Connection& db) -> std::optional<int> {
        auto pupil = pupilNamed(db, userName);
        if (!pupil) return std::nullopt;
        auto remove = db.query("DELETE FROM sessions WHERE pupil_id = ?1");
        remove.bind(1, *pupil).run();
        return static_cast<int>(db.changes());
    });
}

ReportResult SqliteStorage::addReport(const Report& report) {
    return write([&](Connection& db) {
        if (!report.requestId.empty()) {
            db.query("INSERT INTO report_requests (pupil_id, rid, stored_at) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (pupil_id, rid) DO NOTHING")
                .bind(1, report.pupilId)
                .bind(2, report.requestId)
                .bind(3, report.at)
                .run();
            if (db.changes() == 0) return ReportResult::AlreadyCounted;
        }
        // Read and written in the one writer's transaction, so no other
        // report of the pupil comes in between: the flags only go up.
        std::string flags = report.flags;
        {
            auto stored = db.query("SELECT flags FROM progress WHERE pupil_id = ?1 AND grp = ?2 AND app = ?3");
            stored.bind(1, report.pupilId)
                .bind(2, static_cast<std::int64_t>(report.group))
                .bind(3, static_cast<std::int64_t>(report.app));
            if (stored.step()) flags = wire::mergeFlags(stored.text(0), report.flags);
        }
        db.query("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at,"
                 " first_report_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)"
                 " ON CONFLICT (pupil_id, grp, app) DO UPDATE SET"
                 " right_answers = right_answers + excluded.right_answers,"
                 " answers = answers + excluded.answers,"
                 " runs = runs + excluded.runs,"
                 " flags = excluded.flags,"
                 " updated_at = excluded.updated_at")
            .bind(1, report.pupilId)
            .bind(2, static_cast<std::int64_t>(report.group))
            .bind(3, static_cast<std::int64_t>(report.app))
            .bind(4, static_cast<std::int64_t>(report.right))
            .bind(5, static_cast<std::int64_t>(report.answers))
            .bind(6, static_cast<std::int64_t>(report.firstOfRun ? 1 : 0))
            .bind(7, flags)
            .bind(8, report.at)
            .run();
        return ReportResult::Counted;
    });
}

std::int64_t SqliteStorage::purgeRequestIds(std::int64_t storedBefore) {
    return write([&](Connection& db) {
        db.query("DELETE FROM report_requests WHERE stored_at < ?1").bind(1, storedBefore).run();
        return static_cast<std::int64_t>(db.changes());
    });
}

std::optional<Counters> SqliteStorage::counters(std::int64_t pupilId, int group, int app) {
    return read([&](Connection& db) -> std::optional<Counters> {
        auto query = db.query("SELECT right_answers, answers, runs, flags FROM progress"
                              " WHERE pupil_id = ?1 AND grp = ?2 AND app = ?3");
        query.bind(1, pupilId).bind(2, static_cast<std::int64_t>(group)).bind(3, static_cast<std::int64_t>(app));
        if (!query.step()) return std::nullopt;
        return Counters{query.integer(0), query.integer(1), query.integer(2), query.text(3)};
    });
}

bool SqliteStorage::userNameTaken(std::string_view userName) {
    return read([&](Connection& db) {
        auto query = db.query("SELECT 1 FROM pupils WHERE name_key = ?1");
        return query.bind(1, foldedUserName(userName)).step();
    });
}

bool SqliteStorage::emailTaken(std::string_view email) {
    return read([&](Connection& db) {
        auto query = db.query("SELECT 1 FROM pupils WHERE email = ?1");
        return query.bind(1, email).step();
    });
}

std::optional<Teacher> SqliteStorage::findTeacher(std::string_view code) {
    return read([&](Connection& db) -> std::optional<Teacher> {
        auto query = db.query("SELECT t.code, t.name, s.code, s.name FROM teachers t"
                              " JOIN schools s ON s.id = t.school_id WHERE t.code = ?1");
        if (!query.bind(1, code).step()) return std::nullopt;
        return Teacher{query.text(0), query.text(1), School{query.text(2), query.text(3)}};
    });
}

std::vector<std::string> SqliteStorage::teacherClasses(std::string_view teacherCode) {
    return read([&](Connection& db) {
        auto query = db.query("SELECT c.code || '-' || c.year_code FROM classes c"
                              " JOIN teachers t ON t.id = c.teacher_id WHERE t.code = ?1 ORDER BY c.id");
        query.bind(1, teacherCode);
        std::vector<std::string> labels;
        while (query.step()) labels.push_back(query.text(0));
        return labels;
    });
}

RegisterResult SqliteStorage::addPupil(const NewPupil& pupil) {
    return write([&](Connection& db) {
        std::string nameKey = foldedUserName(pupil.userName);
        if (db.query("SELECT 1 FROM pupils WHERE name_key = ?1").bind(1, nameKey).step()) {
            return RegisterResult::UserNameTaken;
        }
        if (!pupil.email.empty() &&
            db.query("SELECT 1 FROM pupils WHERE email = ?1").bind(1, pupil.email).step()) {
            return RegisterResult::EmailTaken;
        }

        std::int64_t teacherId = 0;
        std::int64_t schoolId = 0;
        if (!pupil.teacherCode.empty()) {
            auto teacher = db.query("SELECT t.id, t.school_id, s.code FROM teachers t"
                                    " JOIN schools s ON s.id = t.school_id WHERE t.code = ?1");
            if (!teacher.bind(1, pupil.teacherCode).step()) return RegisterResult::UnknownTeacher;
            if (teacher.text(2) != pupil.schoolCode) return RegisterResult::UnknownSchool;
            teacherId = teacher.integer(0);
            schoolId = teacher.integer(1);
        } else {
            auto school = db.query("SELECT id FROM schools WHERE code = ?1");
            if (!school.bind(1, pupil.schoolCode).step()) return RegisterResult::UnknownSchool;
            schoolId = school.integer(0);
        }

        auto [classCode, yearCode] = splitClassLabel(pupil.classLabel);
        auto schoolClass = db.query("SELECT id, teacher_id FROM classes"
                                    " WHERE school_id = ?1 AND code = ?2 AND year_code = ?3");
        if (!schoolClass.bind(1, schoolId).bind(2, classCode).bind(3, yearCode).step()) {
            return RegisterResult::UnknownClass;
        }
        if (teacherId != 0 && schoolClass.integer(1) != teacherId) return RegisterResult::UnknownClass;
        if (teacherId == 0) teacherId = schoolClass.integer(1);
        std::int64_t classId = schoolClass.integer(0);

        auto insert = db.query(
            "INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
            " class_number, birth_date, email, country, created_at, name_key)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULLIF(?7, 0), NULLIF(?8, ''), NULLIF(?9, ''),"
            " NULLIF(?10, ''), ?11, ?12)");
        insert.bind(1, pupil.userName)
            .bind(2, pupil.fullName)
            .bind(3, pupil.passwordHash)
            .bind(4, schoolId)
            .bind(5, classId)
            .bind(6, teacherId)
            .bind(7, static_cast<std::int64_t>(pupil.classNumber))
            .bind(8, pupil.birthDate)
            .bind(9, pupil.email)
            .bind(10, pupil.country)
            .bind(11, pupil.createdAt)
            .bind(12, nameKey)
            .run();
        return RegisterResult::Registered;
    });
}

AddResult SqliteStorage::addSchool(const School& school) {
    return write([&](Connection& db) {
        if (db.query("SELECT 1 FROM schools WHERE code = ?1").bind(1, school.code).step()) {
            return AddResult::AlreadyExists;
        }
        db.query("INSERT INTO schools (code, name) VALUES (?1, ?2)").bind(1, school.code).bind(2, school.name).run();
        return AddResult::Added;
    });
}

AddResult SqliteStorage::addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) {
    return write([&](Connection& db) {
        if (db.query("SELECT 1 FROM teachers WHERE code = ?1").bind(1, code).step()) {
            return AddResult::AlreadyExists;
        }
        auto school = db.query("SELECT id FROM schools WHERE code = ?1");
        if (!school.bind(1, schoolCode).step()) return AddResult::MissingReference;
        db.query("INSERT INTO teachers (code, name, school_id) VALUES (?1, ?2, ?3)")
            .bind(1, code)
            .bind(2, name)
            .bind(3, school.integer(0))
            .run();
        return AddResult::Added;
    });
}

AddResult SqliteStorage::addClass(std::string_view teacherCode, std::string_view classCode,
                                  std::string_view yearCode) {
    return write([&](Connection& db) {
        auto teacher = db.query("SELECT id, school_id FROM teachers WHERE code = ?1");
        if (!teacher.bind(1, teacherCode).step()) return AddResult::MissingReference;
        if (db.query("SELECT 1 FROM classes WHERE school_id = ?1 AND code = ?2 AND year_code = ?3")
                .bind(1, teacher.integer(1))
                .bind(2, classCode)
                .bind(3, yearCode)
                .step()) {
            return AddResult::AlreadyExists;
        }
        db.query("INSERT INTO classes (school_id, teacher_id, code, year_code) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, teacher.integer(1))
            .bind(2, teacher.integer(0))
            .bind(3, classCode)
            .bind(4, yearCode)
            .run();
        return AddResult::Added;
    });
}

std::vector<PupilSummary> SqliteStorage::listPupils() {
    return read([&](Connection& db) {
        std::vector<PupilSummary> pupils;
        std::vector<std::int64_t> ids;
        auto query = db.query("SELECT p.id, p.user_name, p.full_name, s.code,"
                              " COALESCE(c.code || '-' || c.year_code, ''), COALESCE(p.email, '')"
                              " FROM pupils p JOIN schools s ON s.id = p.school_id"
                              " LEFT JOIN classes c ON c.id = p.class_id ORDER BY p.user_name");
        while (query.step()) {
            ids.push_back(query.integer(0));
            pupils.push_back({query.text(1), query.text(2), query.text(3), query.text(4), query.text(5), {}});
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto progress = db.query("SELECT grp, app, right_answers, answers, runs, flags, first_report_at,"
                                     " updated_at FROM progress WHERE pupil_id = ?1 ORDER BY grp, app");
            progress.bind(1, ids[i]);
            while (progress.step()) {
                pupils[i].progress.push_back(
                    {static_cast<int>(progress.integer(0)), static_cast<int>(progress.integer(1)),
                     Counters{progress.integer(2), progress.integer(3), progress.integer(4), progress.text(5)},
                     progress.optionalInteger(6), progress.integer(7)});
            }
        }
        return pupils;
    });
}

std::vector<std::pair<std::string, std::string>> SqliteStorage::nameCollisions() {
    return read([&](Connection& db) {
        auto query = db.query("SELECT a.user_name, b.user_name FROM pupils a"
                              " JOIN pupils b ON b.name_key = a.name_key AND b.id > a.id"
                              " ORDER BY a.id, b.id");
        std::vector<std::pair<std::string, std::string>> pairs;
        while (query.step()) pairs.emplace_back(query.text(0), query.text(1));
        return pairs;
    });
}

}  // namespace server
