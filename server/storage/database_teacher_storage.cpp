// The teachers' pages as every database keeps them: their accounts and
// sessions, and the reports of their classes. A class or a pupil is always
// looked for together with its teacher, so that another teacher's ids find
// nothing and change nothing.
#include <unordered_map>

#include "server/storage/database_storage.h"

namespace server {

std::optional<TeacherAccount> DatabaseStorage::findTeacherAccount(std::string_view code) {
    return reading([&](Tables& tables) { return tables.teacherAccount(code); });
}

// The bool is what the update itself returns, so the code is not looked up first in a read of its
// own.
bool DatabaseStorage::setTeacherPassword(std::string_view code, std::string_view passwordHash) {
    return writing([&](Tables& tables) { return tables.setTeacherPasswordHash(code, passwordHash); });
}

void DatabaseStorage::addTeacherSession(std::int64_t teacherId, const TokenHash& token, std::int64_t createdAt,
                                        std::int64_t expiresAt, std::int64_t idleBefore) {
    // The clean-up and the insert share one transaction: if the insert fails, the stale sessions
    // it dropped are back as well. createdAt serves twice, as the new session's start and as the
    // moment the clean-up is given.
    writing([&](Tables& tables) {
        tables.dropStaleTeacherSessions(createdAt, idleBefore);
        tables.insertTeacherSession(teacherId, token, createdAt, expiresAt);
    });
}

std::optional<TeacherSession> DatabaseStorage::findTeacherSession(const TokenHash& token) {
    return reading([&](Tables& tables) { return tables.teacherSession(token); });
}

void DatabaseStorage::touchTeacherSession(const TokenHash& token, std::int64_t usedAt) {
    writing([&](Tables& tables) { tables.touchTeacherSession(token, usedAt); });
}

void DatabaseStorage::endTeacherSession(const TokenHash& token) {
    writing([&](Tables& tables) { tables.dropTeacherSession(token); });
}

std::vector<ClassOverview> DatabaseStorage::classOverviews(std::int64_t teacherId, std::int64_t activeSince) {
    return reading([&](Tables& tables) { return tables.classOverviews(teacherId, activeSince); });
}

std::optional<ClassReport> DatabaseStorage::classReport(std::int64_t teacherId, std::int64_t classId) {
    // Three reads make up the report, so they must see one moment; otherwise a pupil who joined or
    // left between them could have progress without a place in the list, or the reverse.
    return readingTogether([&](Tables& tables) -> std::optional<ClassReport> {
        auto info = tables.teachersClass(teacherId, classId);
        // The only check that the class is this teacher's: the two reads below take the class id
        // alone, so they must stay behind it.
        if (!info) return std::nullopt;
        ClassReport report{std::move(*info), tables.classPupils(classId)};
        // Maps a pupil's id to the position in report.pupils, so that the progress rows can come
        // in any order of pupils. With pupils 7 and 9 it holds 7 -> 0 and 9 -> 1, and a row of
        // pupil 9 goes to pupils[1]. The list must not be reordered while the index is in use.
        std::unordered_map<std::int64_t, std::size_t> index;
        for (std::size_t i = 0; i < report.pupils.size(); ++i) index.emplace(report.pupils[i].id, i);
        for (ProgressRow& row : tables.classProgress(classId)) {
            auto found = index.find(row.pupilId);
            // A row whose pupil is not in the list is skipped; a pupil without rows gets nothing
            // added.
            if (found != index.end()) report.pupils[found->second].progress.push_back(std::move(row.progress));
        }
        return report;
    });
}

std::optional<PupilReport> DatabaseStorage::pupilReport(std::int64_t teacherId, std::int64_t pupilId) {
    return readingTogether([&](Tables& tables) -> std::optional<PupilReport> {
        auto report = tables.teachersPupil(teacherId, pupilId);
        // pupilProgress takes the pupil's id alone, so it runs only once teachersPupil has found
        // the pupil under this teacher.
        if (report) report->pupil.progress = tables.pupilProgress(pupilId);
        return report;
    });
}

bool DatabaseStorage::setPupilPassword(std::int64_t teacherId, std::int64_t pupilId, std::string_view passwordHash) {
    return writing([&](Tables& tables) {
        // Checked inside the write transaction and before any change, so a pupil of another
        // teacher gives false with nothing written.
        if (!tables.teachersPupil(teacherId, pupilId)) return false;
        // Whoever knew the old password is logged out everywhere.
        tables.setPupilPasswordHash(pupilId, passwordHash);
        tables.dropSessions(pupilId);
        return true;
    });
}

std::optional<int> DatabaseStorage::endPupilSessions(std::int64_t teacherId, std::int64_t pupilId) {
    return writing([&](Tables& tables) -> std::optional<int> {
        // nullopt says that this teacher has no such pupil; a count of 0 from dropSessions is
        // still an answer about a pupil who was found.
        if (!tables.teachersPupil(teacherId, pupilId)) return std::nullopt;
        return tables.dropSessions(pupilId);
    });
}

}  // namespace server
