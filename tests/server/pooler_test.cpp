// The PostgreSQL storage behind a pooler in transaction mode (PgBouncer,
// which the throwaway server runs in front of itself): the service keeps
// nothing of a session between transactions, sends nothing a pooler
// refuses at the start of a connection, and runs its schema steps on the
// direct connection. A pooler passes no search_path, so each test here
// has a database of its own rather than a schema.
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "server/admin/demo_seed.h"
#include "server/rules/tokens.h"
#include "server/storage/database_choice.h"
#include "server/storage/postgres/postgres_schema.h"
#include "server/storage/postgres/postgres_storage.h"
#include "service_fixture.h"
#include "test_database.h"

namespace server::testing {
namespace {

/// A new database on the shared server, dropped at the end, reached
/// directly and through the server's PgBouncer, which lends it a single
/// server connection: whatever one client leaves on it, the next finds.
class PooledDatabase {
public:
    PooledDatabase() {
        std::random_device random;
        name_ = "pooled_" + std::to_string(random()) + "_" + std::to_string(::getpid());
        pg::Connection({server().conninfo()}).exec(("CREATE DATABASE " + name_).c_str());
    }
    ~PooledDatabase() {
        try {
            pg::Connection({server().conninfo()}).exec(("DROP DATABASE " + name_ + " WITH (FORCE)").c_str());
        } catch (const std::exception&) {
            // The server is gone; its folder goes with it.
        }
    }
    PooledDatabase(const PooledDatabase&) = delete;
    PooledDatabase& operator=(const PooledDatabase&) = delete;

    std::string direct() const { return server().conninfo() + " dbname=" + name_; }
    std::string pooled() const { return server().poolerConninfo() + " dbname=" + name_; }
    /// What the service makes of --database DIRECT --database-pooler POOLED.
    pg::ConnectionSettings settings() const {
        pg::ConnectionSettings settings{pooled()};
        settings.throughPooler = true;
        settings.schemaConninfo = direct();
        return settings;
    }

private:
    static ThrowawayPostgres& server() { return ThrowawayPostgres::shared(); }
    std::string name_;
};

/// Every kind of work the storage does, from several threads at once:
/// accounts, sessions, reports sent twice, the purge, the teachers' pages
/// and the login limiter's counts.
void useEverything(Storage& storage, LoginLimiter& limiter) {
    seedDemo(storage, "26");
    TeacherAccount teacher = storage.findTeacherAccount("velkri").value();
    ASSERT_TRUE(storage.setTeacherPassword("velkri", "hash"));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            NewPupil pupil;
            pupil.userName = "aluno.p" + std::to_string(i);
            pupil.fullName = "Aluno P";
            pupil.passwordHash = "x";
            pupil.schoolCode = "VELKARIA";
            pupil.classLabel = "5A-26";
            pupil.email = "p" + std::to_string(i) + "@escola.pt";
            EXPECT_EQ(storage.addPupil(pupil), RegisterResult::Registered);
            std::int64_t id = storage.findPupil(pupil.userName).value().id;
            TokenHash token = hashToken(newToken());
            storage.addSession(id, token, 100, 10000);
            EXPECT_TRUE(storage.findSession(pupil.userName, token, 200));
            for (int r = 0; r < 5; ++r) {
                Report report{id, 28, 28, r == 0, 1, 1, flagsWith({r + 1}), 300 + r, std::string(31, 'a') + char('0' + r)};
                EXPECT_EQ(storage.addReport(report), ReportResult::Counted);
                EXPECT_EQ(storage.addReport(report), ReportResult::AlreadyCounted);
            }
            EXPECT_EQ(storage.counters(id, 28, 28).value().answers, 5);
            limiter.failed(pupil.userName, "10.0.0." + std::to_string(i), 400);
            TokenHash teacherToken = hashToken(newToken());
            storage.addTeacherSession(teacher.id, teacherToken, 500, 9000, 0);
            EXPECT_TRUE(storage.findTeacherSession(teacherToken));
            storage.touchTeacherSession(teacherToken, 600);
            auto classes = storage.classOverviews(teacher.id, 0);
            ASSERT_FALSE(classes.empty());
            EXPECT_TRUE(storage.classReport(teacher.id, classes.front().id));
            EXPECT_TRUE(storage.pupilReport(teacher.id, id));
            storage.endTeacherSession(teacherToken);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(storage.listPupils().size(), 4u);
    EXPECT_EQ(storage.purgeRequestIds(1000), 20);
    EXPECT_EQ(storage.revokeSessions("aluno.p0"), 1);
}

TEST(PoolerTest, TheStorageLeavesNothingOfASessionOnTheServerConnectionItShares) {
    PooledDatabase database;
    DatabaseChoice choice;
    ASSERT_EQ(choice.take("--database", database.direct()), "");
    ASSERT_EQ(choice.take("--database-pooler", database.pooled()), "");
    OpenedDatabase opened = openDatabase(choice, 4, LoginLimits{});
    useEverything(*opened.storage, *opened.limiter);

    // The pooler lends this database one server connection, so the client
    // here meets the very session that every transaction above ran in.
    pg::Connection db(database.settings());
    EXPECT_EQ(db.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                      " AND backend_type = 'client backend' AND pid <> pg_backend_pid()")
                  .integer(0, 0),
              0)
        << "one server connection served everything";
    struct Leftover {
        const char* what;
        const char* sql;  ///< counts what a session keeps past its transactions
    } leftovers[] = {
        {"prepared statements", "SELECT count(*) FROM pg_prepared_statements"},
        {"advisory locks", "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                           " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"},
        {"open cursors", "SELECT count(*) FROM pg_cursors WHERE name <> ''"},  // the unnamed one is this query
        {"channels listened to", "SELECT count(*) FROM pg_listening_channels()"},
        {"temporary tables", "SELECT count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema()"},
        // The pooler itself sets the few it keeps for each client (the
        // encoding, the application's name and the like).
        {"settings made in the session",
         "SELECT count(*) FROM pg_settings WHERE source = 'session' AND name NOT IN"
         " ('client_encoding', 'application_name', 'DateStyle', 'TimeZone', 'standard_conforming_strings',"
         " 'IntervalStyle')"},
    };
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(db.exec(leftover.sql).integer(0, 0), 0) << leftover.what;
    }
}

TEST(PoolerTest, TheSchemaStepsRunOnTheDirectConnectionAndAPoolerLeadingElsewhereIsRefused) {
    PooledDatabase schemaHere;
    PooledDatabase poolerThere;
    pg::ConnectionSettings settings = poolerThere.settings();
    settings.schemaConninfo = schemaHere.direct();
    try {
        PostgresStorage storage(settings, 2);
        ADD_FAILURE() << "a pooler leading to another database was taken";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 0"), std::string::npos) << error.what();
    }
    pg::Connection here({schemaHere.direct()});
    EXPECT_EQ(pg::schemaVersion(here), pg::latestSchemaVersion()) << "the steps ran on the direct connection";
    pg::Connection there({poolerThere.direct()});
    EXPECT_EQ(pg::schemaVersion(there), 0) << "and nothing through the pooler";
}

TEST(PoolerTest, StartUpOptionsThatAPoolerRefusesAreRefusedFirstWithAMessage) {
    PooledDatabase database;
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        const char* refusal;  ///< a part of take()'s message; "" when taken
    } cases[] = {
        {{{"--database", database.direct()}, {"--database-pooler", database.pooled()}}, ""},
        {{{"--database-pooler", database.pooled()}, {"--database", database.direct()}}, ""},
        {{{"--database", database.direct()}, {"--database-pooler", database.pooled() + " options='-c x=1'"}},
         "takes no options"},
        {{{"--database-pooler", "host=pooler password=segredo"}}, "holds a password"},
        {{{"--database-pooler", ""}}, "needs a connection string"},
        {{{"--data", "/tmp/x"}, {"--database-pooler", database.pooled()}}, "exclude each other"},
        {{{"--database-pooler", database.pooled()}, {"--data", "/tmp/x"}}, "exclude each other"},
    };
    for (const Case& c : cases) {
        DatabaseChoice choice;
        std::string refusal;
        for (const auto& [name, value] : c.options) {
            if (refusal.empty()) refusal = choice.take(name, value);
        }
        SCOPED_TRACE(c.options.back().first + " " + c.options.back().second);
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(choice.postgres, database.direct());
            EXPECT_EQ(choice.pooler, database.pooled());
            EXPECT_NE(choice.describe().find("through a pooler"), std::string::npos) << choice.describe();
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            EXPECT_EQ(refusal.find("segredo"), std::string::npos) << "the message repeats no password";
        }
    }

    DatabaseChoice poolerAlone;
    ASSERT_EQ(poolerAlone.take("--database-pooler", database.pooled()), "");
    try {
        openStorage(poolerAlone, 1);
        ADD_FAILURE() << "a pooler without the database behind it was taken";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("needs --database"), std::string::npos) << error.what();
    }

    // PGOPTIONS would reach the pooler as start-up options, which it refuses.
    setenv("PGOPTIONS", "-c statement_timeout=1000", 1);
    std::string message;
    try {
        pg::Connection db(database.settings());
    } catch (const StorageError& error) {
        message = error.what();
    }
    unsetenv("PGOPTIONS");
    EXPECT_NE(message.find("PGOPTIONS"), std::string::npos) << message;
}

}  // namespace
}  // namespace server::testing
