// The pupils' accounts, sessions and counters, the registration and the
// admin's additions, as every database keeps them.
#include "server/storage/database_storage.h"

#include <map>

#include "server/rules/class_label.h"
#include "server/rules/user_names.h"
#include "wire/question_flags.h"

namespace server {

namespace {

/// Of accounts whose names fold alike, the one `userName` reaches.
std::optional<PupilAccount> reached(std::vector<PupilAccount> accounts, std::string_view userName) {
    std::vector<NamedAccount> named;
    for (const PupilAccount& account : accounts) named.push_back({account.id, account.userName});
    auto id = namedAccount(named, userName);
    for (PupilAccount& account : accounts) {
        if (id && account.id == *id) return std::move(account);
    }
    return std::nullopt;
}

/// The counters with a report added: its answers, a run when it is the
/// first report of one, and its flags merged in (a question answered on
/// any device stays answered).
Counters withReport(Counters counters, const Report& report) {
    counters.right += report.right;
    counters.answers += report.answers;
    counters.runs += report.firstOfRun ? 1 : 0;
    counters.flags = wire::mergeFlags(counters.flags, report.flags);
    return counters;
}

}  // namespace

std::optional<PupilAccount> DatabaseStorage::findPupil(std::string_view userName) {
    std::string nameKey = foldedUserName(userName);
    return reading([&](Tables& tables) { return reached(tables.accountsNamed(nameKey), userName); });
}

void DatabaseStorage::addSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                                 std::int64_t expiresAt) {
    writing([&](Tables& tables) {
        // Two logins at once each trim the sessions having seen the other's.
        tables.lockPupil(pupilId);
        tables.dropExpiredSessions(pupilId, createdAt);
        tables.insertSession(pupilId, token, createdAt, expiresAt);
        tables.keepNewestSessions(pupilId, maxSessionsPerPupil);
    });
}

std::optional<PupilAccount> DatabaseStorage::findSession(std::string_view userName, const TokenHash& token,
                                                         std::int64_t now) {
    std::string nameKey = foldedUserName(userName);
    return reading([&](Tables& tables) { return tables.sessionAccount(token, nameKey, now); });
}

std::optional<int> DatabaseStorage::revokeSessions(std::string_view userName) {
    std::string nameKey = foldedUserName(userName);
    return writing([&](Tables& tables) -> std::optional<int> {
        auto pupil = reached(tables.accountsNamed(nameKey), userName);
        if (!pupil) return std::nullopt;
        return tables.dropSessions(pupil->id);
    });
}

ReportResult DatabaseStorage::addReport(const Report& report) {
    const CounterKey key{report.pupilId, report.group, report.app};
    return writing([&](Tables& tables) {
        // A report with a request id counts once for its pupil: the id is
        // stored with the counters, and one stored before adds nothing.
        if (!report.requestId.empty() && !tables.storeRequestId(report.pupilId, report.requestId, report.at)) {
            return ReportResult::AlreadyCounted;
        }
        // Read under the row's lock and written back: a report of the same
        // pupil at the same moment waits, then adds to this one's counters.
        for (int tries = 0; tries < 2; ++tries) {
            bool counted = false;
            if (auto kept = tables.lockCounters(key)) {
                tables.updateCounters(key, withReport(*kept, report), report.at);
                counted = true;
            } else {
                // No row to lock; one made by another report in between is
                // locked on the next try.
                counted = tables.insertCounters(key, withReport({}, report), report.at);
            }
            if (counted) {
                // The answer's row goes with its counters, or neither does.
                tables.insertAnswer(report);
                return ReportResult::Counted;
            }
        }
        throw StorageError("the counters were made and removed while a report was added");
    });
}

std::int64_t DatabaseStorage::purgeRequestIds(std::int64_t storedBefore) {
    std::int64_t forgotten = 0;
    for (;;) {
        std::int64_t batch = writing([&](Tables& tables) { return tables.forgetRequestIds(storedBefore, purgeBatchRows); });
        forgotten += batch;
        if (batch < purgeBatchRows) return forgotten;
    }
}

std::optional<Counters> DatabaseStorage::counters(std::int64_t pupilId, int group, int app) {
    return reading([&](Tables& tables) { return tables.counters({pupilId, group, app}); });
}

bool DatabaseStorage::userNameTaken(std::string_view userName) {
    std::string nameKey = foldedUserName(userName);
    NameLooks looks = nameLooks(userName);
    return reading([&](Tables& tables) { return tables.nameTaken(nameKey, looks); });
}

bool DatabaseStorage::emailTaken(std::string_view email) {
    return reading([&](Tables& tables) { return tables.emailUsed(email); });
}

std::optional<Teacher> DatabaseStorage::findTeacher(std::string_view code) {
    return reading([&](Tables& tables) -> std::optional<Teacher> {
        auto row = tables.teacher(code);
        if (!row) return std::nullopt;
        return row->teacher;
    });
}

std::vector<std::string> DatabaseStorage::teacherClasses(std::string_view teacherCode) {
    return reading([&](Tables& tables) { return tables.classLabels(teacherCode); });
}

RegisterResult DatabaseStorage::addPupil(const NewPupil& pupil) {
    std::string nameKey = foldedUserName(pupil.userName);
    NameLooks looks = nameLooks(pupil.userName);
    const std::pair<std::string_view, std::string_view> classOf = splitClassLabel(pupil.classLabel);
    return writing([&](Tables& tables) {
        // Names that only fold or look alike meet no unique index: their
        // registrations take turns (names that fold alike look alike too),
        // so that the second one's check finds the first. An address taken
        // at the same moment meets its index, and the write runs again, to
        // find it taken.
        tables.lockNameLooks(looks);
        if (tables.nameTaken(nameKey, looks)) return RegisterResult::UserNameTaken;
        if (!pupil.email.empty() && tables.emailUsed(pupil.email)) return RegisterResult::EmailTaken;

        // A pupil of a teacher's class comes with the teacher's code, which
        // must be of the school given; one the admin adds names the school.
        std::optional<std::int64_t> teacherId;
        std::int64_t schoolId = 0;
        if (!pupil.teacherCode.empty()) {
            auto teacher = tables.teacher(pupil.teacherCode);
            if (!teacher) return RegisterResult::UnknownTeacher;
            if (teacher->teacher.school.code != pupil.schoolCode) return RegisterResult::UnknownSchool;
            teacherId = teacher->id;
            schoolId = teacher->schoolId;
        } else {
            auto school = tables.schoolId(pupil.schoolCode);
            if (!school) return RegisterResult::UnknownSchool;
            schoolId = *school;
        }
        auto schoolClass = tables.schoolClass(schoolId, classOf.first, classOf.second);
        if (!schoolClass || (teacherId && schoolClass->teacherId != *teacherId)) return RegisterResult::UnknownClass;

        tables.insertPupil(pupil, nameKey, looks, schoolId, schoolClass->id, schoolClass->teacherId);
        return RegisterResult::Registered;
    });
}

AddResult DatabaseStorage::addSchool(const School& school) {
    return writing([&](Tables& tables) {
        if (tables.schoolId(school.code)) return AddResult::AlreadyExists;
        tables.insertSchool(school);
        return AddResult::Added;
    });
}

AddResult DatabaseStorage::addTeacher(std::string_view code, std::string_view name, std::string_view schoolCode) {
    return writing([&](Tables& tables) {
        if (tables.teacher(code)) return AddResult::AlreadyExists;
        auto school = tables.schoolId(schoolCode);
        if (!school) return AddResult::MissingReference;
        tables.insertTeacher(code, name, *school);
        return AddResult::Added;
    });
}

AddResult DatabaseStorage::addClass(std::string_view teacherCode, std::string_view classCode,
                                    std::string_view yearCode) {
    return writing([&](Tables& tables) {
        // A class belongs to one teacher of its school.
        auto teacher = tables.teacher(teacherCode);
        if (!teacher) return AddResult::MissingReference;
        if (tables.schoolClass(teacher->schoolId, classCode, yearCode)) return AddResult::AlreadyExists;
        tables.insertClass(teacher->schoolId, teacher->id, classCode, yearCode);
        return AddResult::Added;
    });
}

std::vector<PupilSummary> DatabaseStorage::listPupils() {
    return readingTogether([&](Tables& tables) {
        std::vector<PupilSummary> pupils;
        std::map<std::int64_t, std::size_t> byId;
        for (PupilRow& row : tables.pupilRows()) {
            byId[row.id] = pupils.size();
            pupils.push_back(std::move(row.summary));
        }
        for (ProgressRow& row : tables.progressRows()) {
            auto pupil = byId.find(row.pupilId);
            if (pupil != byId.end()) pupils[pupil->second].progress.push_back(std::move(row.progress));
        }
        return pupils;
    });
}

bool DatabaseStorage::renewPasswordHash(PasswordOwner owner, std::int64_t id, std::string_view oldHash,
                                        std::string_view newHash) {
    return writing([&](Tables& tables) { return tables.renewPasswordHash(owner, id, oldHash, newHash); });
}

std::vector<std::pair<std::string, std::string>> DatabaseStorage::nameCollisions() {
    return reading([&](Tables& tables) { return tables.nameCollisions(); });
}

}  // namespace server
