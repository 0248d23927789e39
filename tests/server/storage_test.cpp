// The storage on its own: SQLite's files, schema version and durability
// settings, then what both databases keep and refuse alike.
#include <sys/stat.h>

#include <algorithm>

#include <sqlite3.h>

#include "server/storage/sqlite/sqlite_schema.h"
#include "server/storage/sqlite/sqlite_storage.h"
#include "service_fixture.h"
#include "test_database.h"

namespace server::testing {
namespace {

// Checks the storage at two levels. The SQLite tests build a SqliteStorage in a temporary folder
// and inspect what it left there, by stat or by a raw connection such as the one this helper
// opens, which gives the first column of the first row, or "" without a row. The tests on both
// backends go through TestDatabase: open gives a storage on the same database again, while execute
// and snapshot work on the stored rows around it, so a test can age or alter a database between
// two openings.
std::string pragma(const std::filesystem::path& folder, const char* sql) {
    sqlite::Connection connection(folder / SqliteStorage::fileName);
    auto query = connection.query(sql);
    return query.step() ? query.text(0) : "";
}

TEST(SqliteStorageTest, CreatesItsFolderAndFileForTheOwnerAlone) {
    TempFolder parent;
    // Neither "a" nor "platform" exists yet, so the constructor has to make a nested path and not
    // just its last folder.
    auto folder = parent.path() / "a" / "platform";
    SqliteStorage storage(folder, 2);

    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and leaves the permissions: 0700
    // lets the owner alone enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((folder / SqliteStorage::fileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SqliteStorageTest, UsesTheWriteAheadLogAndRecordsItsSchemaVersion) {
    TempFolder folder;
    { SqliteStorage storage(folder.path(), 1); }
    // The log mode is stored in the database file, so this new connection still reads it after the
    // storage above has gone out of scope.
    EXPECT_EQ(pragma(folder.path(), "PRAGMA journal_mode"), "wal");
    sqlite::Connection connection(folder.path() / SqliteStorage::fileName);
    EXPECT_EQ(sqlite::schemaVersion(connection), sqlite::latestSchemaVersion());
    EXPECT_EQ(connection.query("PRAGMA synchronous").step(), true);
    auto synchronous = connection.query("PRAGMA synchronous");
    ASSERT_TRUE(synchronous.step());
    // Unlike the log mode, this setting belongs to a connection and is not kept in the file: the
    // value read is that of the sqlite::Connection opened here.
    EXPECT_EQ(synchronous.integer(0), 2) << "FULL";
}

TEST(SqliteStorageTest, RefusesAFileThatIsNotADatabase) {
    TempFolder folder;
    {
        // The file gets the very name the storage looks for, and is closed before the storage
        // opens it so that the buffered text is on disk.
        std::FILE* file = std::fopen((folder.path() / SqliteStorage::fileName).c_str(), "w");
        std::fputs("these are not the pages of a database, just some text long enough to look like a header", file);
        std::fclose(file);
    }
    EXPECT_THROW(SqliteStorage(folder.path(), 1), StorageError);
}

class StorageTest : public ::testing::TestWithParam<Backend> {
protected:
    // googletest makes a new fixture object for each test and backend, so the database is set up
    // for the backend under test before the body runs.
    TestDatabase database_{GetParam()};
};
ON_BOTH_BACKENDS(StorageTest);

TEST_P(StorageTest, KeepsItsDataWhenOpenedAgain) {
    // The opened storage is a temporary dropped at the end of the statement. The next line
    // therefore opens anew, and AlreadyExists can only come from the row that was kept.
    ASSERT_EQ(database_.open(1)->addSchool({"S1", "Escola Um"}), AddResult::Added);
    EXPECT_EQ(database_.open(1)->addSchool({"S1", "Escola Um"}), AddResult::AlreadyExists);
}

TEST_P(StorageTest, RefusesADatabaseOfANewerVersionAndLeavesItAlone) {
    // The first opening creates the schema_version table that the next line alters.
    database_.open(1);
    database_.execute("UPDATE schema_version SET version = 99");
    std::string before = database_.snapshot();
    EXPECT_THROW(database_.open(1), StorageError);
    // Comparing the content from before and after shows that the refusal came before any change,
    // such as a migration or a rewritten version.
    EXPECT_EQ(database_.snapshot(), before);
}

TEST_P(StorageTest, AClassBelongsToOneTeacherOfItsSchool) {
    auto opened = database_.open(1);
    Storage& storage = *opened;
    storage.addSchool({"S1", "Escola Um"});
    EXPECT_EQ(storage.addTeacher("t1", "Ana Lopes", "S1"), AddResult::Added);
    EXPECT_EQ(storage.addTeacher("t2", "Rui Lopes", "S1"), AddResult::Added);
    // S9 was never added. A missing school is told apart from a code already in use, which the
    // next line checks with another name under t1.
    EXPECT_EQ(storage.addTeacher("t3", "Rui Lopes", "S9"), AddResult::MissingReference);
    EXPECT_EQ(storage.addTeacher("t1", "Outra", "S1"), AddResult::AlreadyExists);
    EXPECT_EQ(storage.addClass("t1", "5A", "26"), AddResult::Added);
    // A class is known by its label and year within the school, not by its teacher: 5A of 26 is
    // taken for t2 as well, while 5A of 27 is a new class.
    EXPECT_EQ(storage.addClass("t2", "5A", "26"), AddResult::AlreadyExists);
    EXPECT_EQ(storage.addClass("t2", "5A", "27"), AddResult::Added);
    EXPECT_EQ(storage.addClass("t9", "5B", "26"), AddResult::MissingReference);
    // The refused 5A-26 has left no trace with t2.
    EXPECT_EQ(storage.teacherClasses("t2"), (std::vector<std::string>{"5A-27"}));
}

TEST_P(StorageTest, AccountsWhoseNamesFoldAlikeFromAnOlderBuildAreBothKept) {
    makeDatabaseWithNamesThatFoldAlike(database_);
    auto opened = database_.open(1);
    Storage& storage = *opened;
    struct Case {
        const char* name;
        // Empty when the name must reach no account at all.
        std::optional<std::string> reaches;
    } cases[] = {
        {"joão.case1", "João Primeiro"},
        {"JOÃO.CASE1", "João Segundo"},
        {"João.Case1", std::nullopt},  // folds like both, names neither exactly
        {"ANA.Silva", "Ana Silva"},    // no other name folds like it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact spelling wins. Without one, a name is accepted in another case only if a single
        // account folds to it, since guessing between two would open the wrong pupil's account.
        auto account = storage.findPupil(c.name);
        EXPECT_EQ(account ? std::optional(account->fullName) : std::nullopt, c.reaches);
        // Taken is the wider question: "João.Case1" reaches nobody, yet may not be registered.
        EXPECT_TRUE(storage.userNameTaken(c.name));
    }
    NewPupil third;
    third.userName = "JoÃo.case1";
    third.fullName = "João Terceiro";
    third.passwordHash = "x";
    third.schoolCode = "S1";
    EXPECT_EQ(storage.addPupil(third), RegisterResult::UserNameTaken);
    EXPECT_EQ(storage.nameCollisions(),
              (std::vector<std::pair<std::string, std::string>>{{"joão.case1", "JOÃO.CASE1"}}));
    // No value means that the name settles on no account; 0 on the next line means an account was
    // found and had no sessions to end.
    EXPECT_EQ(storage.revokeSessions("João.Case1"), std::nullopt);
    EXPECT_EQ(storage.revokeSessions("JOÃO.CASE1"), 0);
}

TEST_P(StorageTest, AnOlderDatabasesNamesAreTakenInNfcAndItsLookAlikesAreListed) {
    // The rows go in by plain SQL under the first schema, before open can upgrade it, as they
    // would stand in an old database.
    database_.createAtVersion(1);
    database_.execute("INSERT INTO schools (code, name) VALUES ('S1', 'Escola Um')");
    // Literals such as "\x81" "a.x" are split because a hex escape takes in every hex digit after
    // it, and the letter a is one.
    const char* older[] = {
        "joa\xcc\x83o.nfc",     // decomposed, and alone
        "mari\xcc\x81" "a.x",   // decomposed, beside the same name precomposed:
        "maría.x",              // it stays as it was
        "ace.poe", "асе.рое",   // Latin and Cyrillic
        "ana.silva",
    };
    for (const char* name : older) {
        database_.execute("INSERT INTO pupils (user_name, full_name, password_hash, school_id, created_at)"
                          " VALUES ($1, 'Aluno Antigo', 'x', 1, 0)",
                          {name});
    }
    auto opened = database_.open(1);
    Storage& storage = *opened;
    std::vector<std::string> names;
    for (const PupilSummary& pupil : storage.listPupils()) names.push_back(pupil.userName);
    EXPECT_NE(std::find(names.begin(), names.end(), "joão.nfc"), names.end()) << "made precomposed";
    EXPECT_TRUE(storage.findPupil("joa\xcc\x83o.nfc")) << "and found however it is typed";
    // The pair spelt in two forms could not be merged, so it is listed as it stands. "joão.nfc"
    // had no rival, was converted and is absent here.
    EXPECT_EQ(storage.nameCollisions(), (std::vector<std::pair<std::string, std::string>>{
                                            {"mari\xcc\x81" "a.x", "maría.x"}, {"ace.poe", "асе.рое"}}));
    EXPECT_TRUE(storage.userNameTaken("ΑCE.POE")) << "a new name like them is taken";
    // One more character makes a different name: the likeness is judged on the whole name, not on
    // its beginning.
    EXPECT_FALSE(storage.userNameTaken("ace.poe2"));
}

}  // namespace
}  // namespace server::testing
