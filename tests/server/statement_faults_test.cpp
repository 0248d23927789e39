// Every write of the storage, failed at each of its statements in turn: the
// first, then the second, and so on until the write runs to its end without
// meeting the failure. Each failed write raises StorageError and leaves every
// table as it was; a write that the storage ran again after the failure on
// its own (PostgreSQL's BEGIN never reached the server) ends as it does
// without one; and the storage goes on working. On SQLite a failure comes in
// both forms it takes: the statement alone fails, or the database rolls the
// whole transaction back (a full disk); PostgreSQL aborts the transaction of
// any statement that fails.
#include <atomic>
#include <functional>
#include <tuple>

#include "server/rules/tokens.h"
#include "server/storage/database_storage.h"
#include "server/storage/postgres/postgres_login_limiter.h"
#include "server/storage/postgres/postgres_storage.h"
#include "service_fixture.h"
#include "test_database.h"

namespace server::testing {
namespace {

using Fault = StatementFaults::Fault;

/// Fails the statement whose number it is given, once; counts from 1 anew
/// each time it is given one.
class FailNth : public StatementFaults {
public:
    // Arms the failure. The target is stored last: while it is still 0 from stop(), next() counts
    // nothing, so the count is back at 0 before the first statement that matters. Calling this
    // while an earlier target is still set would lose that order.
    void failAt(int statement, Fault fault) {
        fired_ = false;
        fault_ = fault;
        seen_ = 0;
        target_ = statement;
    }
    // Leaves fired_ as it is, so a test can disarm first and ask afterwards whether the failure
    // was met.
    void stop() { target_ = 0; }
    bool fired() const { return fired_; }

    Fault next() override {
        // The count moves only while a target is set, so seeding between two tries does not shift
        // the numbers. With target 3 the first two statements pass, the third fails and the fourth
        // passes again, because the count has gone beyond the target; a storage that runs its
        // write again therefore gets through.
        if (target_ == 0 || ++seen_ != target_) return Fault::none;
        fired_ = true;
        return fault_;
    }

private:
    // Atomic, so that next() may run on a thread other than the one that arms and reads the
    // failure.
    std::atomic<int> seen_{0};
    std::atomic<int> target_{0};
    std::atomic<Fault> fault_{Fault::statement};
    std::atomic<bool> fired_{false};
};

// Any character will do, and the same one gives the same hash again: this is how a write names a
// session that seed() stored, such as 't'.
TokenHash token(char digit) { return hashToken(std::string(32, digit)); }

/// What the writes start from: two schools, a teacher with two classes and
/// a password, two pupils, sessions (one of them expired), counters with
/// their request ids (one of them old) and two teacher sessions (one stale).
struct Fixture {
    // The ids the storage gave, kept for the calls that take an id where others take a name.
    std::int64_t ana = 0;
    std::int64_t rui = 0;
    std::int64_t teacher = 0;
};

// Builds the same rows each time, with fixed times and hashes, since the tests compare whole
// snapshots of separately seeded databases. The writes and reads below repeat its names, tokens
// and request ids, so a change here can turn one of them into a different case.
Fixture seed(Storage& storage) {
    storage.addSchool({"S1", "Escola Um"});
    storage.addSchool({"S2", "Escola Dois"});
    storage.addTeacher("profA", "Marta Sá", "S1");
    storage.addClass("profA", "5A", "26");
    storage.addClass("profA", "6B", "26");
    auto pupil = [&](const std::string& user, const std::string& label, const std::string& email) {
        EXPECT_EQ(storage.addPupil({.userName = user,
                                    .fullName = "Nome de " + user,
                                    .passwordHash = "hash-" + user,
                                    .schoolCode = "S1",
                                    .classLabel = label,
                                    .teacherCode = "profA",
                                    .classNumber = 3,
                                    .birthDate = "1/2/2014",
                                    .email = email,
                                    .country = "Portugal",
                                    .createdAt = 500}),
                  RegisterResult::Registered)
            << user;
        // addPupil() returns only a result, so the id is looked up by name. The pointer is used
        // unchecked: a pupil that was not registered has already been reported above.
        return storage.findPupil(user)->id;
    };
    Fixture fixture;
    fixture.ana = pupil("ana.silva", "5A-26", "ana@mail.pt");
    fixture.rui = pupil("rui.lopes", "6B-26", "");
    // The expired session: its 5000 lies before the 6000 at which the AddSession write runs, while
    // the next one lasts until 900000.
    storage.addSession(fixture.ana, token('a'), 1000, 5000);
    storage.addSession(fixture.ana, token('b'), 2000, 900000);
    // The old request id: PurgeRequestIds passes 1000, which falls between this report's 100 and
    // the 3000 and 3100 of the two after it.
    storage.addReport({fixture.ana, 28, 28, true, 1, 2, flagsWith({1}), 100, std::string(32, '1')});
    storage.addReport({fixture.ana, 28, 28, false, 2, 2, flagsWith({5}), 3000, std::string(32, '2')});
    Report answered{fixture.ana, 28, 28, false, 1, 1, flagsWith({5}), 3100, std::string(32, '5')};
    // The only seeded report that names its item; the classAnswers and pupilAnswers reads depend
    // on it.
    answered.answer = ReportedAnswer{"n3-5", 3050, 2026};
    storage.addReport(answered);
    storage.setTeacherPassword("profA", "hash-profA");
    fixture.teacher = storage.findTeacherAccount("profA")->id;
    storage.addTeacherSession(fixture.teacher, token('t'), 100, 100000, 0);
    storage.addTeacherSession(fixture.teacher, token('u'), 150, 300, 0);
    return fixture;
}

// An empty teacherCode gives the pupil added by the admin. The e-mail is made from the user name,
// and rui.lopes is seeded without one, so "Rui.Lopes" can clash by its name but not by its e-mail.
NewPupil newPupil(const std::string& user, const std::string& teacherCode) {
    return {.userName = user,
            .fullName = "Carla Dias",
            .passwordHash = "hash-carla",
            .schoolCode = "S1",
            .classLabel = "6B-26",
            .teacherCode = teacherCode,
            .email = user + "@mail.pt",
            .createdAt = 7000};
}

template <typename Result>
std::string said(Result result) {
    // Turns an enum result into its number, so that writes with different result types compare as
    // text. An optional count goes to the overload below, which the compiler prefers to the
    // template when both match equally well.
    return std::to_string(static_cast<int>(result));
}

// An empty count reads "none", which keeps it apart from a count of 0.
std::string said(std::optional<int> count) { return count ? std::to_string(*count) : "none"; }

struct Write {
    // Becomes part of the test's name, so it must be unique here and hold only letters, digits and
    // underscores.
    const char* name;
    // Does the write and describes its outcome as text. It must give the same text and rows on
    // every freshly seeded database, so its times and hashes are constants.
    std::function<std::string(Storage&, const Fixture&)> run;
};

const Write writes[] = {
    {"AddSession", [](Storage& s, const Fixture& f) { s.addSession(f.ana, token('c'), 6000, 900000); return "done"; }},
    {"RevokeSessions", [](Storage& s, const Fixture&) { return said(s.revokeSessions("ANA.Silva")); }},
    {"AddReportToNewCounters",
     [](Storage& s, const Fixture& f) { return said(s.addReport({f.ana, 28, 29, true, 1, 1, flagsWith({2}), 8000, ""})); }},
    {"AddReportWithARequestId",
     [](Storage& s, const Fixture& f) {
         // Request ids 1, 2 and 5 are taken by seed(), so 3 is new and this report is counted.
         return said(s.addReport({f.ana, 28, 28, false, 0, 1, flagsWith({9}), 8000, std::string(32, '3')}));
     }},
    {"AddReportThatNamesItsItem",
     [](Storage& s, const Fixture& f) {
         Report report{f.ana, 28, 28, false, 1, 1, flagsWith({9}), 8000, std::string(32, '4')};
         report.answer = ReportedAnswer{"n3-9", 7990, 2026};
         return said(s.addReport(report));
     }},
    {"AddReportCountedBefore",
     [](Storage& s, const Fixture& f) {
         // Repeats request id 2 from seed() with other figures and flags, so the report takes the
         // path for an id that is already known.
         return said(s.addReport({f.ana, 28, 28, false, 1, 1, flagsWith({9}), 8000, std::string(32, '2')}));
     }},
    {"PurgeRequestIds", [](Storage& s, const Fixture&) { return std::to_string(s.purgeRequestIds(1000)); }},
    {"RegisterAPupilOfATeacher", [](Storage& s, const Fixture&) { return said(s.addPupil(newPupil("carla.dias", "profA"))); }},
    {"AddAPupilByTheAdmin", [](Storage& s, const Fixture&) { return said(s.addPupil(newPupil("carla.dias", ""))); }},
    {"RegisterATakenName", [](Storage& s, const Fixture&) { return said(s.addPupil(newPupil("Rui.Lopes", "profA"))); }},
    {"RegisterALookAlikeName", [](Storage& s, const Fixture&) { return said(s.addPupil(newPupil("ru\xc4\xb1.lopes", "profA"))); }},
    {"RenewAPupilsPasswordHash",
     [](Storage& s, const Fixture& f) {
         // The third argument must be the hash seed() stored for this pupil, "hash-" followed by
         // the user name; with another one this would no longer be the case of a renewal that
         // matches.
         return std::to_string(s.renewPasswordHash(PasswordOwner::Pupil, f.ana, "hash-ana.silva", "hash-novo"));
     }},
    {"RenewATeachersPasswordHash",
     [](Storage& s, const Fixture& f) {
         return std::to_string(s.renewPasswordHash(PasswordOwner::Teacher, f.teacher, "hash-profA", "hash-novo"));
     }},
    {"AddSchool", [](Storage& s, const Fixture&) { return said(s.addSchool({"S3", "Escola Três"})); }},
    {"AddTeacher", [](Storage& s, const Fixture&) { return said(s.addTeacher("profB", "João Pinto", "S2")); }},
    {"AddClass", [](Storage& s, const Fixture&) { return said(s.addClass("profA", "7C", "26")); }},
    {"SetTeacherPassword",
     [](Storage& s, const Fixture&) { return std::to_string(s.setTeacherPassword("profA", "hash-novo")); }},
    {"AddTeacherSession",
     [](Storage& s, const Fixture& f) {
         s.addTeacherSession(f.teacher, token('v'), 5000, 9000, 0);
         return "done";
     }},
    {"TouchTeacherSession",
     [](Storage& s, const Fixture&) {
         s.touchTeacherSession(token('t'), 6000);
         return "done";
     }},
    {"EndTeacherSession",
     [](Storage& s, const Fixture&) {
         s.endTeacherSession(token('t'));
         return "done";
     }},
    {"SetPupilPassword",
     [](Storage& s, const Fixture& f) { return std::to_string(s.setPupilPassword(f.teacher, f.ana, "hash-novo")); }},
    {"EndPupilSessions", [](Storage& s, const Fixture& f) { return said(s.endPupilSessions(f.teacher, f.ana)); }},
};

/// The forms a failure takes on the backend.
std::vector<Fault> faultsOf(Backend backend) {
    if (backend == Backend::Sqlite) return {Fault::statement, Fault::transaction};
    return {Fault::statement};
}

const char* faultName(Fault fault) { return fault == Fault::transaction ? "transaction rolled back" : "statement"; }

/// A fresh database with the fixture, its storage failing what `faults` says.
struct Seeded {
    // The faults must be disarmed here, because seed() writes through the same storage and would
    // otherwise meet the failure itself.
    Seeded(Backend backend, FailNth& faults) : database(backend), storage(database.open(2, faults)) {
        fixture = seed(*storage);
    }
    // Declared before the storage, so it is created first and destroyed last: the storage is
    // closed before its database goes.
    TestDatabase database;
    std::unique_ptr<Storage> storage;
    Fixture fixture;
};

// The parameter is a backend and an index into writes.
class StatementFaultsTest : public ::testing::TestWithParam<std::tuple<Backend, int>> {
protected:
    Backend backend() const { return std::get<0>(GetParam()); }
    const Write& write() const { return writes[std::get<1>(GetParam())]; }
};

// Learns the right outcome and tables from an undisturbed run, then repeats the write with the
// failure one statement further each time. A write of four statements that all fail it is tried
// five times: four tries throw, and the fifth ends without meeting the failure and closes the
// loop.
TEST_P(StatementFaultsTest, AWriteFailedAtAnyStatementChangesNothing) {
    // Declared first, so that it outlives every storage opened with it.
    FailNth faults;
    // What the write gives and leaves when nothing fails.
    std::string expected;
    std::string after;
    {
        Seeded reference(backend(), faults);
        expected = write().run(*reference.storage, reference.fixture);
        after = reference.database.snapshot();
    }

    for (Fault fault : faultsOf(backend())) {
        SCOPED_TRACE(faultName(fault));
        auto seeded = std::make_unique<Seeded>(backend(), faults);
        int failed = 0;
        for (int statement = 1;; ++statement) {
            // The loop has no other bound: a write that failed every time would go round for ever.
            ASSERT_LT(statement, 200) << "the write never ran to its end";
            SCOPED_TRACE("failing statement " + std::to_string(statement));
            std::string before = seeded->database.snapshot();
            // PostgreSQL does not take sequence values back when a transaction is rolled back. If
            // the last id is 2, a failed insert uses up 3 and the next try would store 4, where
            // the undisturbed run stored 3; rewinding after each failure keeps the later
            // comparison with that run exact.
            std::vector<std::string> sequences = seeded->database.sequences();
            // Stays empty when the write throws, which is how the checks below tell a failed write
            // from a finished one. An exception other than StorageError is not caught and fails
            // the test.
            std::optional<std::string> outcome;
            faults.failAt(statement, fault);
            try {
                outcome = write().run(*seeded->storage, seeded->fixture);
            } catch (const StorageError&) {
            }
            // Disarmed before the checks, so that nothing they do can meet a failure the write did
            // not reach.
            faults.stop();

            if (!outcome) {
                ASSERT_TRUE(faults.fired()) << "a write failed without a failure";
                EXPECT_EQ(seeded->database.snapshot(), before) << "the failed write changed the tables";
                seeded->database.rewindSequences(sequences);
                ++failed;
                // The next try uses the same database on purpose: it also shows that the storage
                // still works after the failure.
                continue;
            }
            EXPECT_EQ(*outcome, expected);
            EXPECT_EQ(seeded->database.snapshot(), after);
            // Finished without meeting the failure: the number is beyond the write's last
            // statement, and each one before it has been tried.
            if (!faults.fired()) break;
            // Run again by the storage itself: done, so start afresh.
            seeded = std::make_unique<Seeded>(backend(), faults);
        }
        // Without this, a storage that never consulted the faults would end the loop on its first
        // try and pass.
        EXPECT_GE(failed, 1) << "no statement of the write could fail it";
    }
}

// Gives names such as AddSession_SQLite, so that a failing write can be picked out by a test
// filter.
std::string writeName(const ::testing::TestParamInfo<std::tuple<Backend, int>>& info) {
    return std::string(writes[std::get<1>(info.param)].name) +
           (std::get<0>(info.param) == Backend::Sqlite ? "_SQLite" : "_PostgreSQL");
}

// Range leaves out its end, so the indexes run from 0 to the last row; a row added to writes is
// tested on both backends with no change here.
INSTANTIATE_TEST_SUITE_P(Storage, StatementFaultsTest,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Range(0, static_cast<int>(std::size(writes)))),
                         writeName);

class ReadFaultsTest : public ::testing::TestWithParam<Backend> {};
ON_BOTH_BACKENDS(ReadFaultsTest);

TEST_P(ReadFaultsTest, AReadFailedAtAnyStatementLeavesItsConnectionFitForTheNext) {
    // One connection to read on, so that the read after a failure is on the
    // connection that failed.
    FailNth faults;
    TestDatabase database(GetParam());
    std::unique_ptr<Storage> storage = database.open(1, faults);
    Fixture f = seed(*storage);
    auto pupils = [](const auto& list) { return std::to_string(list.size()); };
    // Many of these unwrap a result or take its first or last entry unchecked, so they rely on
    // seed() having left something to find.
    const std::pair<const char*, std::function<std::string(Storage&)>> reads[] = {
        {"findPupil", [](Storage& s) { return s.findPupil("Ana.Silva")->fullName; }},
        {"findSession", [](Storage& s) { return s.findSession("ana.silva", token('b'), 3000)->schoolCode; }},
        {"counters", [&](Storage& s) { return s.counters(f.ana, 28, 28)->flags; }},
        {"userNameTaken", [](Storage& s) { return std::to_string(s.userNameTaken("RUI.lopes")); }},
        {"emailTaken", [](Storage& s) { return std::to_string(s.emailTaken("ANA@mail.pt")); }},
        {"findTeacher", [](Storage& s) { return s.findTeacher("profA")->school.name; }},
        {"teacherClasses", [](Storage& s) { return s.teacherClasses("profA").back(); }},
        {"listPupils", [](Storage& s) { return s.listPupils().front().progress.front().counters.flags; }},
        {"nameCollisions", [&](Storage& s) { return pupils(s.nameCollisions()); }},
        {"findTeacherAccount", [](Storage& s) { return s.findTeacherAccount("profA")->passwordHash; }},
        {"findTeacherSession", [](Storage& s) { return std::to_string(s.findTeacherSession(token('t'))->expiresAt); }},
        {"classOverviews", [&](Storage& s) { return std::to_string(s.classOverviews(f.teacher, 0).front().answers); }},
        {"classReport", [&](Storage& s) { return pupils(s.classReport(f.teacher, 1)->pupils); }},
        {"pupilReport", [&](Storage& s) { return s.pupilReport(f.teacher, f.ana)->pupil.progress.front().counters.flags; }},
        {"classAnswers", [&](Storage& s) { return s.classAnswers(f.teacher, 1, 0)->items.front().item; }},
        {"pupilAnswers", [&](Storage& s) { return std::to_string(s.pupilAnswers(f.teacher, f.ana, 0)->hours.size()); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        const std::string expected = read(*storage);
        for (Fault fault : faultsOf(GetParam())) {
            int failed = 0;
            for (int statement = 1;; ++statement) {
                ASSERT_LT(statement, 50);
                faults.failAt(statement, fault);
                std::optional<std::string> answer;
                try {
                    answer = read(*storage);
                } catch (const StorageError&) {
                    ++failed;
                }
                faults.stop();
                // The check that matters: a connection left inside an aborted transaction would
                // refuse this read on PostgreSQL. It stands outside the try, so an error here
                // fails the test.
                EXPECT_EQ(read(*storage), expected) << "after failing statement " << statement;
                if (answer) {
                    EXPECT_EQ(*answer, expected);
                    // An answer given although the failure fired means the read was run again.
                    // Reads leave nothing to undo, so the loop goes on with the same database,
                    // unlike the one for writes.
                    if (!faults.fired()) break;
                }
            }
            EXPECT_GE(failed, 1);
        }
    }
}

class SchemaFaultsTest : public ::testing::TestWithParam<Backend> {};
ON_BOTH_BACKENDS(SchemaFaultsTest);

TEST_P(SchemaFaultsTest, AnUpgradeFailedAtAnyStatementLeavesTheOlderSchema) {
    // A database of schema version 2 with a pupil and counters, brought up
    // to date as the storage opens it; the steps after 2 add columns and
    // tables, and fill in the pupils' folded names.
    auto makeOld = [](const TestDatabase& database) {
        database.createAtVersion(2);
        database.execute("INSERT INTO schools (code, name) VALUES ('S1', 'Escola Um')");
        // The school_id of 1 here and the pupil_id of 1 below count on a new database giving its
        // first rows the id 1.
        database.execute("INSERT INTO pupils (user_name, full_name, password_hash, school_id, created_at)"
                         " VALUES ('Ana.Silva', 'Ana Silva', 'hash', 1, 0)");
        database.execute("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at)"
                         " VALUES (1, 28, 28, 1, 2, 1, $1, 10)",
                         {flagsWith({3})});
    };
    FailNth faults;
    std::string after;
    {
        TestDatabase reference(GetParam());
        makeOld(reference);
        // The upgrade happens inside open(); the storage it returns is dropped at once, so it is
        // closed before the snapshot.
        reference.open(1, faults);
        after = reference.snapshot();
    }
    for (Fault fault : faultsOf(GetParam())) {
        SCOPED_TRACE(faultName(fault));
        auto database = std::make_unique<TestDatabase>(GetParam());
        makeOld(*database);
        int failed = 0;
        for (int statement = 1;; ++statement) {
            ASSERT_LT(statement, 200) << "the upgrade never ran to its end";
            SCOPED_TRACE("failing statement " + std::to_string(statement));
            std::string before = database->snapshot();
            std::vector<std::string> sequences = database->sequences();
            faults.failAt(statement, fault);
            bool opened = false;
            try {
                database->open(1, faults);
                opened = true;
            } catch (const StorageError&) {
            }
            faults.stop();
            if (!opened) {
                // The whole way from version 2 has to be undone, whichever step failed: stopping
                // at a version in between would not match.
                EXPECT_EQ(database->snapshot(), before) << "the failed upgrade changed the database";
                database->rewindSequences(sequences);
                ++failed;
                continue;
            }
            EXPECT_EQ(database->snapshot(), after);
            if (!faults.fired()) break;
            // This database is up to date now and opening it again would upgrade nothing, so the
            // next statement needs an old one.
            database = std::make_unique<TestDatabase>(GetParam());
            makeOld(*database);
        }
        EXPECT_GE(failed, 1);
    }
}

TEST(LoginLimiterFaultsTest, AFailedLoginCountedAtAnyStatementChangesNothingOnPostgres) {
    // The limiter's counts live in the database beside PostgreSQL alone.
    TestDatabase database(Backend::Postgres);
    FailNth faults;
    pg::ConnectionSettings settings = database.postgresSettings();
    settings.faults = &faults;
    // Built directly and not through open(), because the limiter needs the storage's pool; the
    // faults therefore go in with the connection settings.
    PostgresStorage storage(settings, 2);
    PostgresLoginLimiter limiter(storage.pool(), LoginLimits{});
    // Counted with the faults disarmed, so the name already has a count of 1 when the tries begin,
    // and counted starts there too.
    limiter.failed("ana.silva", "10.0.0.1", 100);
    int failed = 0;
    int counted = 1;
    for (int statement = 1;; ++statement) {
        ASSERT_LT(statement, 50);
        SCOPED_TRACE("failing statement " + std::to_string(statement));
        std::string before = database.snapshot(true);
        faults.failAt(statement, Fault::statement);
        bool done = false;
        try {
            limiter.failed("ana.silva", "10.0.0.2", 200);
            done = true;
        } catch (const StorageError&) {
        }
        faults.stop();
        if (!done) {
            EXPECT_EQ(database.snapshot(true), before);
            ++failed;
            continue;
        }
        // Also reached when the failure fired but the call still returned, as when it was run
        // again: that counts once as well. The database is kept from try to try, so the counts add
        // up.
        ++counted;
        if (!faults.fired()) break;
    }
    EXPECT_GE(failed, 3) << "the name's count and the address's, each read and written";
    // Each failure that was acknowledged counted once, and no other.
    std::string row = "(0,ana.silva," + std::to_string(counted) + ",";
    EXPECT_NE(database.snapshot(true).find(row), std::string::npos) << database.snapshot(true);
}

}  // namespace
}  // namespace server::testing
