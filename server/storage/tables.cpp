// The statements of the pupils, their sessions and counters, and of the
// schools, teachers and classes.
#include "server/storage/tables.h"

#include "server/storage/user_name_columns.h"

namespace server {

namespace {

// Runs the SQL for pupils, their sessions, request ids and counters, and for schools, teachers and
// classes, inside a transaction the caller has already opened. Values are bound by number, and
// rows are read back by column position into plain structs, so a select's column order and the
// indexes of its reader must change together. Lookups give an empty optional when no row matches,
// and the bool writes judge success by the count of changed rows. The lock methods do their work
// only if called before the reads and writes they are to guard.
constexpr const char* accountSelect =
    "SELECT p.id, p.user_name, p.full_name, p.password_hash, s.name, s.code,"
    " COALESCE(c.code || '-' || c.year_code, '')";

// Reads the seven columns of accountSelect in their order. The last is the class label, "5A-26"
// for code 5A and year code 26. Without a class the joined columns are NULL, the concatenation is
// NULL too, and COALESCE makes it an empty text.
PupilAccount readAccount(const SqlRows& rows) {
    return {rows.integer(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5), rows.text(6)};
}

}  // namespace

// Follows the order of progressColumns, starting at `first`. With `first` 1, after a leading
// pupil_id, the group is column 1 and updated_at column 8. The column at first + 6,
// first_report_at, may be NULL and stays optional.
PupilProgress Tables::readProgress(const SqlRows& rows, int first) {
    return {static_cast<int>(rows.integer(first)),
            static_cast<int>(rows.integer(first + 1)),
            {rows.integer(first + 2), rows.integer(first + 3), rows.integer(first + 4), rows.text(first + 5)},
            rows.optionalInteger(first + 6),
            rows.integer(first + 7)};
}

// Shared by counters and lockCounters, whose statements must give the same four columns. An empty
// optional means there is no row, which is not the same as a row of zeros.
std::optional<Counters> Tables::firstCounters(SqlRows rows) {
    if (!rows.next()) return std::nullopt;
    return Counters{rows.integer(0), rows.integer(1), rows.integer(2), rows.text(3)};
}

std::vector<PupilAccount> Tables::accountsNamed(std::string_view nameKey) {
    // Built once, on the first call; being static, it keeps the pointer handed to `run` valid. The
    // LEFT JOIN keeps pupils who have no class.
    static const std::string sql = std::string(accountSelect) +
                                   " FROM pupils p JOIN schools s ON s.id = p.school_id"
                                   " LEFT JOIN classes c ON c.id = p.class_id"
                                   " WHERE p.name_key = $1 ORDER BY p.id";
    auto rows = run(sql.c_str(), {nameKey});
    std::vector<PupilAccount> accounts;
    while (rows.next()) accounts.push_back(readAccount(rows));
    return accounts;
}

// One match is enough: a name with a different key is still taken when either of its looks is in
// use. The answer holds up to the insert only if lockNameLooks was called first with the same
// looks.
bool Tables::nameTaken(std::string_view nameKey, const NameLooks& looks) {
    return run("SELECT 1 FROM pupils WHERE name_key = $1 OR name_look = $2 OR name_look_capitals = $3",
               {nameKey, looks.small, looks.capitals})
        .next();
}

bool Tables::emailUsed(std::string_view email) { return run(dialect_.emailUsed, {email}).next(); }

void Tables::lockNameLooks(const NameLooks& looks) {
    if (!dialect_.lockNameLook) return;
    // The second value keeps the two kinds of look apart, so a small look never waits for an equal
    // text locked as capitals. Keep this order: if some transactions took the capitals first, two
    // of them could each hold what the other waits for.
    run(dialect_.lockNameLook, {looks.small, 0});
    run(dialect_.lockNameLook, {looks.capitals, 1});
}

void Tables::insertPupil(const NewPupil& pupil, std::string_view nameKey, const NameLooks& looks,
                         std::int64_t schoolId, std::int64_t classId, std::int64_t teacherId) {
    // NULLIF stores a class number of 0 and an empty birth date, e-mail or country as NULL. The
    // readers of class_number turn NULL back into 0. The ids are stored as given.
    run("INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
        " class_number, birth_date, email, country, created_at, name_key, name_look, name_look_capitals)"
        " VALUES ($1, $2, $3, $4, $5, $6, NULLIF($7, 0), NULLIF($8, ''), NULLIF($9, ''), NULLIF($10, ''), $11, $12,"
        " $13, $14)",
        {pupil.userName, pupil.fullName, pupil.passwordHash, schoolId, classId, teacherId, pupil.classNumber,
         pupil.birthDate, pupil.email, pupil.country, pupil.createdAt, nameKey, looks.small, looks.capitals});
}

std::vector<PupilRow> Tables::pupilRows() {
    auto rows = run(dialect_.pupilList);
    std::vector<PupilRow> pupils;
    while (rows.next()) {
        // Takes six columns from the dialect's statement, the pupil's id first. The progress stays
        // empty here; the rows of progressRows carry the pupil's id to match it by.
        pupils.push_back(
            {rows.integer(0), {rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5), {}}});
    }
    return pupils;
}

// Sorting by pupil first puts a pupil's rows next to each other. A pupil with no counters has no
// row here.
std::vector<ProgressRow> Tables::progressRows() {
    static const std::string sql = std::string("SELECT g.pupil_id, ") + progressColumns +
                                   " FROM progress g ORDER BY g.pupil_id, g.grp, g.app";
    auto rows = run(sql.c_str());
    std::vector<ProgressRow> progress;
    while (rows.next()) progress.push_back({rows.integer(0), readProgress(rows, 1)});
    return progress;
}

std::vector<std::pair<std::string, std::string>> Tables::nameCollisions() {
    // The pair is in columns 2 and 3 of nameCollisionsSql; columns 0 and 1 are not read, but
    // dropping them from the statement would shift the pair.
    auto rows = run(nameCollisionsSql);
    std::vector<std::pair<std::string, std::string>> pairs;
    while (rows.next()) pairs.emplace_back(rows.text(2), rows.text(3));
    return pairs;
}

// The old hash in the WHERE makes this a compare and swap: if the password was changed after the
// caller read it, no row matches and the newer one stays. A stored NULL equals nothing, so a
// teacher without a hash gives false even for an empty `oldHash`.
bool Tables::renewPasswordHash(PasswordOwner owner, std::int64_t id, std::string_view oldHash,
                               std::string_view newHash) {
    // A table name cannot be a bound parameter, hence two whole statements with the same
    // numbering.
    const char* sql = owner == PasswordOwner::Pupil
                          ? "UPDATE pupils SET password_hash = $1 WHERE id = $2 AND password_hash = $3"
                          : "UPDATE teachers SET password_hash = $1 WHERE id = $2 AND password_hash = $3";
    return run(sql, {newHash, id, oldHash}).changed() > 0;
}

void Tables::lockPupil(std::int64_t pupilId) {
    if (dialect_.lockPupil) run(dialect_.lockPupil, {pupilId});
}

// Token and name key must both belong to the same pupil. A session ends at its expiry: one with
// expires_at 1000 is found at 999 and no longer at 1000, the moment from which dropExpiredSessions
// deletes it.
std::optional<PupilAccount> Tables::sessionAccount(const TokenHash& token, std::string_view nameKey,
                                                   std::int64_t now) {
    static const std::string sql = std::string(accountSelect) +
                                   " FROM sessions t JOIN pupils p ON p.id = t.pupil_id"
                                   " JOIN schools s ON s.id = p.school_id"
                                   " LEFT JOIN classes c ON c.id = p.class_id"
                                   " WHERE t.token_hash = $1 AND p.name_key = $2 AND t.expires_at > $3";
    auto rows = run(sql.c_str(), {token, nameKey, now});
    if (!rows.next()) return std::nullopt;
    return readAccount(rows);
}

void Tables::insertSession(std::int64_t pupilId, const TokenHash& token, std::int64_t createdAt,
                           std::int64_t expiresAt) {
    run("INSERT INTO sessions (token_hash, pupil_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
        {token, pupilId, createdAt, expiresAt});
}

void Tables::dropExpiredSessions(std::int64_t pupilId, std::int64_t now) {
    run("DELETE FROM sessions WHERE pupil_id = $1 AND expires_at <= $2", {pupilId, now});
}

// Newest goes by id, not by created_at. With sessions 3, 7 and 9 and a count of 2, session 3 is
// deleted. Called after insertSession, the count includes the new session; called before, one more
// than `count` remains.
void Tables::keepNewestSessions(std::int64_t pupilId, int count) {
    run("DELETE FROM sessions WHERE pupil_id = $1 AND id NOT IN"
        " (SELECT id FROM sessions WHERE pupil_id = $1 ORDER BY id DESC LIMIT $2)",
        {pupilId, count});
}

int Tables::dropSessions(std::int64_t pupilId) {
    return static_cast<int>(run("DELETE FROM sessions WHERE pupil_id = $1", {pupilId}).changed());
}

// The pair is the key, so two pupils may use the same request id. A repeated pair changes no row
// and gives false rather than an error, which on PostgreSQL would abort the whole transaction.
bool Tables::storeRequestId(std::int64_t pupilId, std::string_view requestId, std::int64_t at) {
    // On PostgreSQL, an id that a transaction not yet committed is storing
    // is waited for: this one stores it only if that one rolls back.
    return run("INSERT INTO report_requests (pupil_id, rid, stored_at) VALUES ($1, $2, $3)"
               " ON CONFLICT (pupil_id, rid) DO NOTHING",
               {pupilId, requestId, at})
               .changed() == 1;
}

std::int64_t Tables::forgetRequestIds(std::int64_t storedBefore, std::int64_t limit) {
    if (dialect_.purgeTurn) {
        auto turn = run(dialect_.purgeTurn);
        // A 0 from here looks like a purge that found nothing, so it does not prove that no old
        // ids are left.
        if (!turn.next() || turn.integer(0) != 1) return 0;
    }
    return run(dialect_.forgetRequestIds, {storedBefore, limit}).changed();
}

std::optional<Counters> Tables::counters(const CounterKey& key) {
    return firstCounters(run(countersSql, {key.pupilId, key.group, key.app}));
}

// When the row does not exist there is nothing to read, and insertCounters settles which
// transaction makes it.
std::optional<Counters> Tables::lockCounters(const CounterKey& key) {
    if (!dialect_.lockCounters) return counters(key);
    return firstCounters(run(dialect_.lockCounters, {key.pupilId, key.group, key.app}));
}

// `at` is bound once as $8 and fills both times. On false the given counters were not stored, and
// the existing row is unchanged.
bool Tables::insertCounters(const CounterKey& key, const Counters& counters, std::int64_t at) {
    // On PostgreSQL, a row that another transaction is inserting is waited for.
    return run("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at,"
               " first_report_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $8)"
               " ON CONFLICT (pupil_id, grp, app) DO NOTHING",
               {key.pupilId, key.group, key.app, counters.right, counters.answers, counters.runs, counters.flags, at})
               .changed() == 1;
}

// Writes totals, not increments, so they must come from a lockCounters read in this transaction.
// Otherwise two reports that both read 5 right answers and add 1 would each write 6, and one would
// be lost. first_report_at is left alone, and a missing row is not created.
void Tables::updateCounters(const CounterKey& key, const Counters& counters, std::int64_t at) {
    run("UPDATE progress SET right_answers = $4, answers = $5, runs = $6, flags = $7, updated_at = $8"
        " WHERE pupil_id = $1 AND grp = $2 AND app = $3",
        {key.pupilId, key.group, key.app, counters.right, counters.answers, counters.runs, counters.flags, at});
}

std::optional<std::int64_t> Tables::schoolId(std::string_view code) {
    auto rows = run("SELECT id FROM schools WHERE code = $1", {code});
    if (!rows.next()) return std::nullopt;
    return rows.integer(0);
}

// Gives back no id; schoolId finds it by the code.
void Tables::insertSchool(const School& school) {
    run("INSERT INTO schools (code, name) VALUES ($1, $2)", {school.code, school.name});
}

// Both tables have a code and a name: columns 2 and 3 are the teacher's, 4 and 5 the school's.
std::optional<TeacherRow> Tables::teacher(std::string_view code) {
    auto rows = run("SELECT t.id, t.school_id, t.code, t.name, s.code, s.name FROM teachers t"
                    " JOIN schools s ON s.id = t.school_id WHERE t.code = $1",
                    {code});
    if (!rows.next()) return std::nullopt;
    return TeacherRow{rows.integer(0), rows.integer(1),
                      Teacher{rows.text(2), rows.text(3), School{rows.text(4), rows.text(5)}}};
}

void Tables::insertTeacher(std::string_view code, std::string_view name, std::int64_t schoolId) {
    run("INSERT INTO teachers (code, name, school_id) VALUES ($1, $2, $3)", {code, name, schoolId});
}

// The year code is part of the key, so 5A of one year and 5A of the next are different classes.
std::optional<ClassRow> Tables::schoolClass(std::int64_t schoolId, std::string_view classCode,
                                            std::string_view yearCode) {
    auto rows = run("SELECT id, teacher_id FROM classes WHERE school_id = $1 AND code = $2 AND year_code = $3",
                    {schoolId, classCode, yearCode});
    if (!rows.next()) return std::nullopt;
    return ClassRow{rows.integer(0), rows.integer(1)};
}

void Tables::insertClass(std::int64_t schoolId, std::int64_t teacherId, std::string_view classCode,
                         std::string_view yearCode) {
    run("INSERT INTO classes (school_id, teacher_id, code, year_code) VALUES ($1, $2, $3, $4)",
        {schoolId, teacherId, classCode, yearCode});
}

// Builds the label as accountSelect does; the two must stay alike. An unknown teacher and one
// without classes both give an empty list.
std::vector<std::string> Tables::classLabels(std::string_view teacherCode) {
    auto rows = run("SELECT c.code || '-' || c.year_code FROM classes c"
                    " JOIN teachers t ON t.id = c.teacher_id WHERE t.code = $1 ORDER BY c.id",
                    {teacherCode});
    std::vector<std::string> labels;
    while (rows.next()) labels.push_back(rows.text(0));
    return labels;
}

}  // namespace server
