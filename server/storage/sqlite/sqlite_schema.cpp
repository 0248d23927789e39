#include "server/storage/sqlite/sqlite_schema.h"

#include <string>
#include <utility>
#include <vector>

#include "server/rules/user_names.h"
#include "server/storage/schema_steps.h"
#include "server/storage/user_name_columns.h"

namespace server::sqlite {

namespace {

using Step = SchemaStep<Connection>;

/// The folded form of every user name, by which accounts are found from
/// now on. Names that fold alike stay as they are, both of them.
void foldUserNames(Connection& connection) {
    std::vector<std::pair<std::int64_t, std::string>> pupils;
    auto names = connection.query("SELECT id, user_name FROM pupils");
    while (names.step()) pupils.emplace_back(names.integer(0), names.text(1));
    for (const auto& [id, name] : pupils) {
        connection.query("UPDATE pupils SET name_key = ?1 WHERE id = ?2").bind(1, foldedUserName(name)).bind(2, id).run();
    }
}

/// Every user name in NFC, with its folded form and its looks (nameLooks).
/// A name whose NFC form another account already has is kept as it was:
/// the two fold alike, so `admin list-collisions` lists them.
void composeUserNames(Connection& connection) {
    std::vector<std::pair<std::int64_t, std::string>> pupils;
    auto names = connection.query("SELECT id, user_name FROM pupils");
    while (names.step()) pupils.emplace_back(names.integer(0), names.text(1));
    int kept = 0;
    for (const auto& [id, name] : pupils) {
        // user_name compares without regard to ASCII case, as its index does.
        UserNameColumns columns = columnsOfStoredName(name, [&, id = id](const std::string& other) {
            return connection.query("SELECT 1 FROM pupils WHERE user_name = ?1 AND id <> ?2").bind(1, other).bind(2, id).step();
        });
        kept += columns.leftAsItWas;
        connection.query("UPDATE pupils SET user_name = ?1, name_key = ?2, name_look = ?3, name_look_capitals = ?4"
                         " WHERE id = ?5")
            .bind(1, columns.userName)
            .bind(2, columns.key)
            .bind(3, columns.looks.small)
            .bind(4, columns.looks.capitals)
            .bind(5, id)
            .run();
    }
    reportNamesKept(kept);
}

constexpr Step steps[] = {
    {1, R"sql(
CREATE TABLE schools (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL
);
CREATE TABLE teachers (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    school_id INTEGER NOT NULL REFERENCES schools (id)
);
CREATE TABLE classes (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools (id),
    teacher_id INTEGER NOT NULL REFERENCES teachers (id),
    code TEXT NOT NULL,
    year_code TEXT NOT NULL,
    UNIQUE (school_id, code, year_code)
);
CREATE INDEX classes_by_teacher ON classes (teacher_id);
CREATE TABLE pupils (
    id INTEGER PRIMARY KEY,
    user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    full_name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    school_id INTEGER NOT NULL REFERENCES schools (id),
    class_id INTEGER REFERENCES classes (id),
    teacher_id INTEGER REFERENCES teachers (id),
    class_number INTEGER,
    birth_date TEXT,
    email TEXT UNIQUE COLLATE NOCASE,
    country TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    token_hash BLOB NOT NULL UNIQUE,
    pupil_id INTEGER NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_pupil ON sessions (pupil_id);
CREATE TABLE progress (
    pupil_id INTEGER NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    grp INTEGER NOT NULL,
    app INTEGER NOT NULL,
    right_answers INTEGER NOT NULL,
    answers INTEGER NOT NULL,
    runs INTEGER NOT NULL,
    flags TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (pupil_id, grp, app)
);
)sql"},
    // Reports that carry a request id count once per pupil and id; the ids
    // are purged after a while, by the time they were stored.
    {2, R"sql(
CREATE TABLE report_requests (
    pupil_id INTEGER NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    rid TEXT NOT NULL,
    stored_at INTEGER NOT NULL,
    PRIMARY KEY (pupil_id, rid)
);
CREATE INDEX report_requests_by_time ON report_requests (stored_at);
)sql"},
    // User names are found by their folded form from here on.
    {3, R"sql(
ALTER TABLE pupils ADD COLUMN name_key TEXT;
CREATE INDEX pupils_by_name_key ON pupils (name_key);
)sql", &foldUserNames},
    // The teachers' pages: a teacher's password and sessions, the first
    // report of each counter row (rows from before stay NULL), and the
    // pupils found by their class.
    {4, R"sql(
ALTER TABLE teachers ADD COLUMN password_hash TEXT;
CREATE TABLE teacher_sessions (
    id INTEGER PRIMARY KEY,
    token_hash BLOB NOT NULL UNIQUE,
    teacher_id INTEGER NOT NULL REFERENCES teachers (id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    last_used_at INTEGER NOT NULL
);
CREATE INDEX teacher_sessions_by_teacher ON teacher_sessions (teacher_id);
ALTER TABLE progress ADD COLUMN first_report_at INTEGER;
CREATE INDEX pupils_by_class ON pupils (class_id);
)sql"},
    // User names in NFC, and what each looks like, by which a new name that
    // would pass for an existing one is refused.
    {5, R"sql(
ALTER TABLE pupils ADD COLUMN name_look TEXT;
ALTER TABLE pupils ADD COLUMN name_look_capitals TEXT;
CREATE INDEX pupils_by_name_look ON pupils (name_look);
CREATE INDEX pupils_by_name_look_capitals ON pupils (name_look_capitals);
)sql", &composeUserNames},
    // One row per report that names the item answered: its verdict, when
    // the pupil answered and when it arrived, found by pupil and school year.
    {6, R"sql(
CREATE TABLE answers (
    id INTEGER PRIMARY KEY,
    school_year INTEGER NOT NULL,
    pupil_id INTEGER NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    grp INTEGER NOT NULL,
    app INTEGER NOT NULL,
    item TEXT NOT NULL,
    is_right INTEGER NOT NULL,
    answered_at INTEGER NOT NULL,
    arrived_at INTEGER NOT NULL
);
CREATE INDEX answers_by_pupil ON answers (pupil_id, school_year, answered_at);
)sql"},
};

}  // namespace

int latestSchemaVersion() { return newestVersion(steps); }

int schemaVersion(Connection& connection) {
    auto table = connection.query(
        "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'schema_version'");
    if (!table.step()) return 0;
    auto version = connection.query("SELECT version FROM schema_version WHERE id = 1");
    return version.step() ? static_cast<int>(version.integer(0)) : 0;
}

void migrate(Connection& connection) { migrate(connection, latestSchemaVersion()); }

void migrate(Connection& connection, int targetVersion) {
    Transaction transaction(connection, Transaction::Write);
    connection.exec(
        "CREATE TABLE IF NOT EXISTS schema_version ("
        " id INTEGER PRIMARY KEY CHECK (id = 1), version INTEGER NOT NULL)");
    int current = applySteps(steps, schemaVersion(connection), targetVersion, [&](const Step& step) {
        connection.exec(step.sql);
        if (step.fill) step.fill(connection);
    });
    connection.query("INSERT INTO schema_version (id, version) VALUES (1, ?1)"
                     " ON CONFLICT (id) DO UPDATE SET version = excluded.version")
        .bind(1, static_cast<std::int64_t>(current))
        .run();
    transaction.commit();
}

}  // namespace server::sqlite
