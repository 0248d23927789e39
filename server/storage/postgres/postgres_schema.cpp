#include "server/storage/postgres/postgres_schema.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "server/rules/user_names.h"
#include "server/storage/postgres/postgres_answers.h"
#include "server/storage/schema_steps.h"
#include "server/storage/user_name_columns.h"

namespace server::pg {

namespace {

using Step = SchemaStep<Connection>;

/// The folded form of every user name, by which accounts are found from
/// step 3 on. Names that fold alike stay as they are, both of them.
void foldUserNames(Connection& connection) {
    Result names = connection.exec("SELECT id, user_name FROM pupils");
    for (int row = 0; row < names.rows(); ++row) {
        connection.exec("UPDATE pupils SET name_key = $1 WHERE id = $2",
                        {foldedUserName(names.text(row, 1)), names.integer(row, 0)});
    }
}

/// Every user name in NFC, with its folded form and its looks, as SQLite's
/// step 5 does.
void composeUserNames(Connection& connection) {
    Result names = connection.exec("SELECT id, user_name FROM pupils");
    int kept = 0;
    for (int row = 0; row < names.rows(); ++row) {
        std::int64_t id = names.integer(row, 0);
        UserNameColumns columns = columnsOfStoredName(names.text(row, 1), [&](const std::string& other) {
            return !connection
                        .exec("SELECT 1 FROM pupils WHERE lower(user_name COLLATE \"C\") = lower($1 COLLATE \"C\")"
                              " AND id <> $2",
                              {other, id})
                        .empty();
        });
        kept += columns.leftAsItWas;
        connection.exec("UPDATE pupils SET user_name = $1, name_key = $2, name_look = $3, name_look_capitals = $4"
                        " WHERE id = $5",
                        {columns.userName, columns.key, columns.looks.small, columns.looks.capitals, id});
    }
    reportNamesKept(kept);
}

/// Steps 1 to 4 do what SQLite's steps of the same numbers do; step 5 is
/// PostgreSQL's own, step 6 does what SQLite's step 5 does and step 7 what
/// SQLite's step 6 does. Later steps of either database count on from there.
///
/// User names and e-mail addresses are unique without regard to ASCII case,
/// as SQLite's NOCASE has them: lower() under the "C" collation folds A-Z
/// alone, whatever the database's locale.
constexpr Step steps[] = {
    {1, R"sql(
CREATE TABLE schools (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    code text NOT NULL UNIQUE,
    name text NOT NULL
);
CREATE TABLE teachers (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    code text NOT NULL UNIQUE,
    name text NOT NULL,
    school_id bigint NOT NULL REFERENCES schools (id)
);
CREATE TABLE classes (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    school_id bigint NOT NULL REFERENCES schools (id),
    teacher_id bigint NOT NULL REFERENCES teachers (id),
    code text NOT NULL,
    year_code text NOT NULL,
    UNIQUE (school_id, code, year_code)
);
CREATE INDEX classes_by_teacher ON classes (teacher_id);
CREATE TABLE pupils (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    user_name text NOT NULL,
    full_name text NOT NULL,
    password_hash text NOT NULL,
    school_id bigint NOT NULL REFERENCES schools (id),
    class_id bigint REFERENCES classes (id),
    teacher_id bigint REFERENCES teachers (id),
    class_number integer,
    birth_date text,
    email text,
    country text,
    created_at bigint NOT NULL
);
CREATE UNIQUE INDEX pupils_by_user_name ON pupils (lower(user_name COLLATE "C"));
CREATE UNIQUE INDEX pupils_by_email ON pupils (lower(email COLLATE "C"));
CREATE TABLE sessions (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    token_hash bytea NOT NULL UNIQUE,
    pupil_id bigint NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    created_at bigint NOT NULL,
    expires_at bigint NOT NULL
);
CREATE INDEX sessions_by_pupil ON sessions (pupil_id);
CREATE TABLE progress (
    pupil_id bigint NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    grp integer NOT NULL,
    app integer NOT NULL,
    right_answers bigint NOT NULL,
    answers bigint NOT NULL,
    runs bigint NOT NULL,
    flags text NOT NULL,
    updated_at bigint NOT NULL,
    PRIMARY KEY (pupil_id, grp, app)
);
)sql"},
    // Reports that carry a request id count once per pupil and id; the ids
    // are purged after a while, by the time they were stored.
    {2, R"sql(
CREATE TABLE report_requests (
    pupil_id bigint NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    rid text NOT NULL,
    stored_at bigint NOT NULL,
    PRIMARY KEY (pupil_id, rid)
);
CREATE INDEX report_requests_by_time ON report_requests (stored_at);
)sql"},
    // User names are found by their folded form from here on.
    {3, R"sql(
ALTER TABLE pupils ADD COLUMN name_key text;
CREATE INDEX pupils_by_name_key ON pupils (name_key);
)sql", &foldUserNames},
    // The teachers' pages: their passwords and sessions, and when a pupil's
    // counters got their first report.
    {4, R"sql(
ALTER TABLE teachers ADD COLUMN password_hash text;
CREATE TABLE teacher_sessions (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    token_hash bytea NOT NULL UNIQUE,
    teacher_id bigint NOT NULL REFERENCES teachers (id) ON DELETE CASCADE,
    created_at bigint NOT NULL,
    expires_at bigint NOT NULL,
    last_used_at bigint NOT NULL
);
CREATE INDEX teacher_sessions_by_teacher ON teacher_sessions (teacher_id);
ALTER TABLE progress ADD COLUMN first_report_at bigint;
CREATE INDEX pupils_by_class ON pupils (class_id);
)sql"},
    // PostgreSQL's own: the login limiter's counts, one row per user name
    // (kind 0) or client address (kind 1), shared by every instance. SQLite
    // keeps them in the memory of its one service.
    {5, R"sql(
CREATE TABLE login_failures (
    kind smallint NOT NULL,
    key text NOT NULL,
    failures integer NOT NULL,
    window_start bigint NOT NULL,
    delayed_until bigint NOT NULL,
    PRIMARY KEY (kind, key)
);
CREATE INDEX login_failures_by_last_event ON login_failures (greatest(window_start, delayed_until));
)sql"},
    // User names in NFC, and what each looks like.
    {6, R"sql(
ALTER TABLE pupils ADD COLUMN name_look text;
ALTER TABLE pupils ADD COLUMN name_look_capitals text;
CREATE INDEX pupils_by_name_look ON pupils (name_look);
CREATE INDEX pupils_by_name_look_capitals ON pupils (name_look_capitals);
)sql", &composeUserNames},
    // What SQLite's step 6 does: one row per report that names the item
    // answered. Partitioned by school year, one partition a year
    // (postgres_answers.cpp makes them), so that a class's page reads its
    // year's partition alone and a past year can be detached whole; a year
    // without its partition yet waits in answers_other.
    {7, R"sql(
CREATE TABLE answers (
    id bigserial NOT NULL,
    school_year integer NOT NULL,
    pupil_id bigint NOT NULL REFERENCES pupils (id) ON DELETE CASCADE,
    grp integer NOT NULL,
    app integer NOT NULL,
    item text NOT NULL,
    is_right smallint NOT NULL,
    answered_at bigint NOT NULL,
    arrived_at bigint NOT NULL
) PARTITION BY LIST (school_year);
CREATE TABLE answers_other PARTITION OF answers DEFAULT;
CREATE INDEX answers_by_pupil ON answers (pupil_id, answered_at);
)sql"},
};

/// The version whose step makes the answers table.
constexpr int answersVersion = 7;

/// The advisory lock of the schema steps: a number of our own, and the
/// schema the connection works in, so that services on different schemas of
/// one database do not wait for each other.
constexpr const char* lockSql =
    "SELECT pg_advisory_xact_lock(1447382091, hashtext(coalesce(current_schema(), '')))";

}  // namespace

int latestSchemaVersion() { return newestVersion(steps); }

int schemaVersion(Connection& connection) {
    if (connection.exec("SELECT to_regclass('schema_version') IS NOT NULL").text(0, 0) != "t") return 0;
    Result version = connection.exec("SELECT version FROM schema_version WHERE id = 1");
    return version.empty() ? 0 : static_cast<int>(version.integer(0, 0));
}

void migrate(Connection& connection) { migrate(connection, latestSchemaVersion()); }

void migrate(Connection& connection, int targetVersion) {
    Transaction transaction(connection);
    connection.exec(lockSql);
    connection.exec("CREATE TABLE IF NOT EXISTS schema_version ("
                    " id integer PRIMARY KEY CHECK (id = 1), version integer NOT NULL)");
    int before = schemaVersion(connection);
    int current = applySteps(steps, before, targetVersion, [&](const Step& step) {
        connection.script(step.sql);
        if (step.fill) step.fill(connection);
    });
    // With the steps, and in their transaction: the answers' partitions of
    // the school years around now, once the table is there.
    bool partitioned = current >= answersVersion &&
                       keepAnswerPartitions(connection, static_cast<std::int64_t>(std::time(nullptr)));
    if (current == before && !partitioned) return;  // rolled back: nothing was changed
    connection.exec("INSERT INTO schema_version (id, version) VALUES (1, $1)"
                    " ON CONFLICT (id) DO UPDATE SET version = excluded.version",
                    {std::int64_t{current}});
    transaction.commit();
}

void bringUpToDate(const ConnectionSettings& settings, ConnectionPool& pool) {
    if (!settings.throughPooler) {
        pool.run(ConnectionPool::Rerun::OnlyIfNothingSent, [](Connection& db) { migrate(db); });
        return;
    }
    ConnectionSettings direct = settings;
    direct.throughPooler = false;
    direct.conninfo = settings.schemaConninfo.empty() ? settings.conninfo : settings.schemaConninfo;
    {
        Connection db(direct);
        migrate(db);
    }
    int seen = pool.run(ConnectionPool::Rerun::IfLost, [](Connection& db) { return schemaVersion(db); });
    if (seen != latestSchemaVersion()) {
        throw StorageError("postgresql: the pooler leads to a database at schema version " + std::to_string(seen) +
                           ", not to the one the schema steps brought to version " +
                           std::to_string(latestSchemaVersion()));
    }
}

}  // namespace server::pg
