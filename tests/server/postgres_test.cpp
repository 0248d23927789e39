// What only the PostgreSQL storage has: the connection string from the
// command line, instances that start together, statement time-outs, a
// server that goes away and comes back, a limit shared by instances, and a
// database in another encoding.
#include <chrono>
#include <thread>

#include "http_client.h"
#include "server/admin/demo_seed.h"
#include "server/rules/tokens.h"
#include "server/storage/database_choice.h"
#include "server/storage/postgres/postgres_schema.h"
#include "server/storage/postgres/postgres_storage.h"
#include "server_process.h"
#include "service_fixture.h"
#include "test_database.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

/// The demo school and its pupil "ana.silva"; her id.
std::int64_t seedAna(Storage& storage) {
    // The demo data has to come first: the pupil below names the school VELKARIA and the class
    // 5A-26, whose suffix is the "26" passed here.
    seedDemo(storage, "26");
    NewPupil pupil;
    pupil.userName = "ana.silva";
    pupil.fullName = "Ana Silva";
    pupil.passwordHash = "x";
    pupil.schoolCode = "VELKARIA";
    pupil.classLabel = "5A-26";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns an id.
    EXPECT_EQ(storage.addPupil(pupil), RegisterResult::Registered);
    return storage.findPupil("ana.silva")->id;
}

TEST(DatabaseChoiceTest, TakesAConnectionStringWithoutAPasswordAndNeverBesideAFolder) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        const char* refusal;  ///< a part of the message; "" when taken
    } cases[] = {
        {{{"--database", "host=/run/postgresql dbname=velkaria user=velkaria"}}, ""},
        {{{"--database", "postgresql://velkaria@db.escola.pt:5432/velkaria?sslmode=verify-full"}}, ""},
        {{{"--database", "postgresql:///velkaria"}}, ""},
        {{{"--database", "host=db dbname=velkaria password=segredo"}}, "holds a password"},
        {{{"--database", "postgresql://velkaria:segredo@db/velkaria"}}, "holds a password"},
        {{{"--database", "postgresql://velkaria@db/velkaria?password=segredo"}}, "holds a password"},
        {{{"--database", "host=db dbname"}}, "not a PostgreSQL connection string"},
        {{{"--database", "host=db dbname='velkaria"}}, "not a PostgreSQL connection string"},
        {{{"--database", "postgresql://[::1/velkaria"}}, "not a PostgreSQL connection string"},
        {{{"--database", ""}}, "needs a connection string"},
        {{{"--data", "/tmp/x"}, {"--database", "dbname=velkaria"}}, "exclude each other"},
        {{{"--database", "dbname=velkaria"}, {"--data", "/tmp/x"}}, "exclude each other"},
    };
    // Options are taken in the order of the command line, and take() answers with an empty string
    // or a refusal. The two rows with both options differ only in order, so the conflict has to be
    // noticed whichever comes first.
    for (const Case& c : cases) {
        DatabaseChoice choice;
        std::string refusal;
        for (const auto& [name, value] : c.options) {
            // After the first refusal the rest is skipped; otherwise a later option that is taken
            // would overwrite the message with an empty string.
            if (refusal.empty()) refusal = choice.take(name, value);
        }
        SCOPED_TRACE(c.options.back().second);
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "");
            // The string is kept exactly as given, whether it is a list of keywords or a URI.
            EXPECT_EQ(choice.postgres, c.options.back().second);
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            // Checked on every refused row, but it bites on the three whose string contains
            // "segredo": as a keyword, in the user part of a URI and as a URI parameter.
            EXPECT_EQ(refusal.find("segredo"), std::string::npos) << "the message repeats no password";
        }
    }
    DatabaseChoice withPassword;
    EXPECT_NE(withPassword.take("--database", "password=x").find("PGPASSFILE"), std::string::npos)
        << "it says where a password goes instead";
}

TEST(PostgresStorageTest, InstancesStartingTogetherOnANewDatabaseTakeTurnsAtItsSchema) {
    TestDatabase database(Backend::Postgres);
    constexpr int instances = 8;
    // One slot per thread. A thread writes only its own element and the vector is not resized
    // meanwhile, so no lock is needed.
    std::vector<std::string> failures(instances);
    std::vector<std::thread> threads;
    for (int i = 0; i < instances; ++i) {
        // The index is captured by value because the loop goes on changing it; the rest may be
        // captured by reference since the threads are joined before it goes out of scope.
        threads.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole process, so the message
            // is carried out through the slot and checked after the join.
            try {
                PostgresStorage storage({database.conninfo()}, 1);
            } catch (const std::exception& error) {
                failures[i] = error.what();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < instances; ++i) EXPECT_EQ(failures[i], "") << "instance " << i;
    // A connection of its own reads the version, so the result does not depend on what one of the
    // instances believes.
    pg::Connection db({database.conninfo()});
    EXPECT_EQ(pg::schemaVersion(db), pg::latestSchemaVersion());
}

TEST(PostgresStorageTest, AStatementBlockedPastItsTimeOutFailsAndTakesNoEffect) {
    TestDatabase database(Backend::Postgres);
    pg::ConnectionSettings settings{database.conninfo()};
    // Short enough to keep the test quick. It applies to this storage only; the connection that
    // holds the lock below uses settings of its own.
    settings.statementTimeout = 200ms;
    PostgresStorage storage(settings, 2);
    std::int64_t ana = seedAna(storage);
    // The same report, with the same request id, is sent both during the lock and after it. Had
    // the failed attempt kept the id, the second would come back as AlreadyCounted.
    const Report report{ana, 28, 28, true, 1, 1, flagsWith({3}), 100, std::string(32, 'a')};

    {
        // Another client holds the counters' table for longer than the time-out.
        pg::Connection other({database.conninfo()});
        // LOCK TABLE needs a transaction and lasts until its end. Leaving the block destroys the
        // transaction before its connection, which frees the table for the checks below.
        pg::Transaction hold(other);
        // ACCESS EXCLUSIVE conflicts with every other lock mode, so even a plain SELECT on the
        // table has to wait.
        other.exec("LOCK TABLE progress IN ACCESS EXCLUSIVE MODE");
        auto started = std::chrono::steady_clock::now();
        EXPECT_THROW(storage.addReport(report), StorageError);
        // The time-out is 200 ms; three seconds leave room for a slow machine and still catch a
        // call that waits without a limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
    EXPECT_FALSE(storage.counters(ana, 28, 28)) << "nothing of the report was stored";
    EXPECT_EQ(storage.addReport(report), ReportResult::Counted) << "its request id was not kept either";
    EXPECT_EQ(storage.counters(ana, 28, 28)->answers, 1);
}

TEST(PostgresStorageTest, PurgesManyIdsInBatchesAndLeavesThemToAnInstancePurgingAlready) {
    TestDatabase database(Backend::Postgres);
    PostgresStorage storage({database.conninfo()}, 2);
    std::int64_t ana = seedAna(storage);
    // Two full batches and seven rows more, so a purge that stops after one batch, or drops the
    // incomplete last one, returns a wrong total.
    const std::int64_t old = 2 * PostgresStorage::purgeBatchRows + 7;
    // md5 of a running number gives distinct ids of 32 hex digits. The times n % 100 run from 0 to
    // 99, all before the limit of 200 used below.
    database.execute("INSERT INTO report_requests (pupil_id, rid, stored_at)"
                     " SELECT " + std::to_string(ana) + ", md5(n::text), n % 100 FROM generate_series(1, " +
                     std::to_string(old) + ") n");
    // Stored at 500, after the limit of 200, so this id has to outlive the purge.
    storage.addReport({ana, 28, 28, false, 1, 1, flagsWith(), 500, std::string(32, 'e')});
    {
        // Another instance in the middle of its purge.
        pg::Connection other({database.conninfo()});
        pg::Transaction purging(other);
        // The advisory lock belongs to the transaction and goes with it. Its second key is a hash
        // of the current schema, so purges in different schemas of one database do not normally
        // hinder each other; coalesce covers a null current_schema().
        other.exec("SELECT pg_advisory_xact_lock(1447382093, hashtext(coalesce(current_schema(), '')))");
        // A purge that finds the lock held gives up at once with 0 and does not wait. Waiting
        // would hang here, as the holder is this same thread.
        EXPECT_EQ(storage.purgeRequestIds(200), 0);
    }
    EXPECT_EQ(storage.purgeRequestIds(200), old);
    EXPECT_EQ(storage.addReport({ana, 28, 28, false, 1, 1, flagsWith(), 600, std::string(32, 'e')}),
              ReportResult::AlreadyCounted)
        << "the newer id is kept";
}

TEST(PostgresStorageTest, TakesTheServersOptionsFromPgoptionsWhenTheStringGivesNone) {
    TestDatabase database(Backend::Postgres);
    // libpq reads PGOPTIONS when it connects and the string has no options of its own. The last
    // argument replaces a value that is already set.
    setenv("PGOPTIONS", ("-c search_path=" + database.schema()).c_str(), 1);
    try {
        PostgresStorage storage({database.serverConninfo()}, 1);
        storage.addSchool({"S1", "Escola Um"});
    } catch (...) {
        // The environment belongs to the whole process, so the variable is removed on the failing
        // path too; left behind, it would send later connections to this test's schema.
        unsetenv("PGOPTIONS");
        throw;
    }
    unsetenv("PGOPTIONS");
    EXPECT_NE(database.snapshot().find("S1"), std::string::npos) << "the school went to the schema PGOPTIONS names";
}

TEST(PostgresStorageTest, ADatabaseNotInUtf8IsRefused) {
    pg::Connection admin({ThrowawayPostgres::shared().conninfo()});
    std::string name = "latin_" + std::to_string(::getpid());
    // PostgreSQL allows an encoding other than the template's only with template0, and the C
    // locale goes with any encoding.
    admin.exec(("CREATE DATABASE " + name + " ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").c_str());
    try {
        PostgresStorage storage({ThrowawayPostgres::shared().conninfo() + " dbname=" + name}, 1);
        ADD_FAILURE() << "a LATIN1 database was taken";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("LATIN1"), std::string::npos) << error.what();
    }
    // DROP DATABASE fails while a session is connected, so it comes after the block in which the
    // storage lived.
    admin.exec(("DROP DATABASE " + name).c_str());
}

TEST(PostgresStorageTest, InstancesOnOneDatabaseShareTheLoginLimit) {
    TestDatabase database(Backend::Postgres);
    // The limit per address is far out of reach, so a refusal below can only come from the limit
    // per name.
    const LoginLimits limits{.failuresPerName = 4, .failuresPerAddress = 1000};
    OpenedDatabase first = openDatabase(database.choice(), 4, limits);
    OpenedDatabase second = openDatabase(database.choice(), 4, limits);
    // Failures of one name at the same moment on both instances, from many
    // threads: each counts, none is lost to another's write.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            // Odd threads use the second instance and even ones the first: two failures on each.
            // Neither reaches the limit of 4 alone, only both together.
            LoginLimiter& limiter = i % 2 ? *second.limiter : *first.limiter;
            limiter.failed("ana.silva", "10.0.0." + std::to_string(i), 1000);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // An address that has not failed before shows that the name is what is held.
    EXPECT_TRUE(first.limiter->hold("ana.silva", "10.9.9.9", 1001).refused);
    EXPECT_TRUE(second.limiter->hold("ana.silva", "10.9.9.9", 1001).refused);
    second.limiter->succeeded("ana.silva", 1002);
    EXPECT_FALSE(first.limiter->hold("ana.silva", "10.9.9.9", 1002).refused) << "a success on one clears it for all";
}

/// The real executable on a PostgreSQL server of the test's own, which the
/// test stops and starts.
class PostgresOutageTest : public ::testing::Test {
protected:
    // The path is appended directly, so the server's url() ends in a slash. The caller chooses the
    // request id, which lets a test repeat a report as the app would after a failure.
    Reply reportAnswer(HttpClient& client, const std::string& rid) {
        return client.post(server_->url() + "appsinfophp.php",
                           {{"user", "ana.silva"}, {"gr", "28"}, {"app", "28"}, {"freq", "0"}, {"nc", "1"},
                            {"nt", "1"}, {"probl", flagsWith()}, {"action", "insere"}, {"token", token_},
                            {"rid", rid}});
    }

    void SetUp() override {
        auto storage = database_.open(1);
        token_ = newToken();
        // The session is written straight into the database, with the hash of the token only; the
        // plain token stays in the fixture for the requests.
        storage->addSession(seedAna(*storage), hashToken(token_), 0, 4102444800);
        server_ = std::make_unique<ServerProcess>(database_.arguments(), std::vector<std::string>{});
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // there.
        ASSERT_FALSE(server_->url().empty()) << "the server did not start";
    }

    // The order of these members matters. The database takes a pointer to the server, so postgres_
    // is built first; destruction runs backwards and ends the process, then the database, then
    // PostgreSQL.
    ThrowawayPostgres postgres_;
    TestDatabase database_{Backend::Postgres, &postgres_};
    std::string token_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(PostgresOutageTest, ARequestDuringAnOutageGets503AndTheNextOneAfterItWorks) {
    HttpClient client;
    EXPECT_EQ(reportAnswer(client, std::string(32, '1'))["erro"], "0");
    postgres_.crash();
    EXPECT_EQ(reportAnswer(client, std::string(32, '2')).status, 503);
    EXPECT_EQ(reportAnswer(client, std::string(32, '2')).status, 503) << "and again while it lasts";
    postgres_.resume();
    // The id refused twice with 503 is now accepted, by the same server process, which was not
    // restarted.
    EXPECT_EQ(reportAnswer(client, std::string(32, '2'))["erro"], "0");
    EXPECT_EQ(reportAnswer(client, std::string(32, '3'))["erro"], "0");

    auto storage = database_.open(1);
    // Three ids were used, '1', '2' and '3', and each counts once, however often '2' was sent.
    EXPECT_EQ(storage->counters(storage->findPupil("ana.silva")->id, 28, 28)->answers, 3);
    // This stops the server, so it comes after the last request. The token went through five
    // requests, two of them failing, which are the likeliest to be logged.
    std::string log = server_->stopAndReadErrors();
    EXPECT_EQ(log.find(token_), std::string::npos) << "the log holds no token";
}

}  // namespace
}  // namespace server::testing
