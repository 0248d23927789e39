// What the teachers' pages read from the storage: a teacher's account and
// sessions, the classes with their totals, and a class's or a pupil's
// counters. Plain values, so that any database can fill them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// One pupil's counters for one app.
struct Counters {
    std::int64_t right = 0;    ///< right answers reported
    std::int64_t answers = 0;  ///< all answers reported
    std::int64_t runs = 0;     ///< runs of the app that reported at least once
    std::string flags;         ///< the question flags of every report, merged
};

/// A pupil's counters for one app, with when they were reported.
struct PupilProgress {
    int group = 0;
    int app = 0;
    Counters counters;
    /// The first report's time; nullopt for counters kept from before the
    /// service recorded it.
    std::optional<std::int64_t> firstReportAt;
    std::int64_t lastReportAt = 0;  ///< the latest report's time
};

/// A teacher as the login of the pages needs them.
struct TeacherAccount {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::string passwordHash;  ///< "" while no password was given
};

/// A stored session of a teacher, with its teacher.
struct TeacherSession {
    std::int64_t teacherId = 0;
    std::string teacherCode;
    std::string teacherName;
    std::int64_t createdAt = 0;
    std::int64_t expiresAt = 0;   ///< the end whatever the use
    std::int64_t lastUsedAt = 0;  ///< the last use recorded
};

/// A class of a teacher with the totals of its pupils.
struct ClassOverview {
    std::int64_t id = 0;
    std::string code;      ///< "5A"
    std::string yearCode;  ///< "26" for 2025/26
    int pupils = 0;
    int activeSince = 0;   ///< pupils with a report at or after the time asked for
    std::int64_t right = 0;
    std::int64_t answers = 0;
};

struct ClassInfo {
    std::int64_t id = 0;
    std::string code;
    std::string yearCode;
    std::string schoolName;
};

/// A pupil of a class with every counter row they have.
struct ClassPupil {
    std::int64_t id = 0;
    int classNumber = 0;  ///< 0 when not given
    std::string userName;
    std::string fullName;
    std::vector<PupilProgress> progress;  ///< by group and app
};

struct ClassReport {
    ClassInfo info;
    std::vector<ClassPupil> pupils;  ///< in no particular order
};

struct PupilReport {
    ClassInfo classInfo;
    ClassPupil pupil;
};

}  // namespace server
