// The admin command line, run in-process on a fresh database of each kind.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/admin/admin_cli.h"
#include "server/rules/school_year.h"
#include "server/rules/tokens.h"
#include "server/storage/data_folder.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// Fixture for the command tests: a test gets its own database and its own XDG_DATA_HOME, and
// reaches the commands through run(). Checks on what was stored open the database again rather
// than rely on the printed text.
class AdminTest : public ::testing::TestWithParam<Backend> {
protected:
    // The members are built before this body runs, so dataHome_ already has a path to hand to
    // setenv. The environment belongs to the whole process, which is why the old value is kept for
    // the destructor.
    AdminTest() {
        // Beside PostgreSQL the files the commands write go to the user's
        // data folder: here one of the test's own.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedDataHome_ = xdg;
        setenv("XDG_DATA_HOME", dataHome_.path().c_str(), 1);
    }
    // Runs before dataHome_ is destroyed, so the variable stops naming the folder first. A
    // variable that was unset at the start is unset again, since an empty value is not the same as
    // none.
    ~AdminTest() override {
        if (savedDataHome_) {
            setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    /// Where seed-demo keeps the demo pupil's password.
    std::filesystem::path filesFolder() const { return database_.choice().dataFolder; }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // Runs one command in this process. The arguments that select the test's database go in front,
    // so a test passes just the command and its operands; `input` stands for standard input, and
    // both output streams are caught as text.
    Result run(std::vector<std::string> args, const std::string& input = "") {
        std::vector<std::string> database = database_.arguments();
        args.insert(args.begin(), database.begin(), database.end());
        std::ostringstream out, err;
        std::istringstream in(input);
        // The date is a callback that reads today_ when it is called, so a test that changes
        // today_ moves the next command to another month.
        AdminEnvironment environment{out, err, in, HashLimits::minimal(), [this] { return today_; }};
        int status = runAdmin(args, environment);
        return {status, out.str(), err.str()};
    }

    /// The two lines of a demo account's password file: the name, the password.
    std::pair<std::string, std::string> kept(const char* fileName) const {
        // If the file is missing, both reads fail and the pair comes back with two empty strings;
        // the callers' checks on name and length then fail.
        std::ifstream in(filesFolder() / fileName);
        std::string name, password;
        std::getline(in, name);
        std::getline(in, password);
        return {name, password};
    }

    TempFolder dataHome_;
    std::optional<std::string> savedDataHome_;
    TestDatabase database_{GetParam()};
    // Year and month. November 2025 lies in the school year 2025/26, hence the suffix 26 on the
    // class codes below.
    std::pair<int, int> today_{2025, 11};
};
ON_BOTH_BACKENDS(AdminTest);

TEST_P(AdminTest, SeedDemoAddsTheDemoSchoolOnceForTheCurrentSchoolYear) {
    Result first = run({"seed-demo"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out,
              "demo school VELKARIA (Escola do Velkaria), teacher code velkri, classes 5A-26 5B-26 6A-26 6B-26\n"
              "demo pupil aluno.demo added, password in " + (filesFolder() / "demo-pupil.txt").string() + "\n" +
                  "demo teacher velkri given a password, password in " +
                  (filesFolder() / "demo-teacher.txt").string() + "\n");
    // Compares the contents of the database and not just the status, so a repeated run that
    // rewrote a row with other values would show.
    std::string before = database_.snapshot();
    EXPECT_EQ(run({"seed-demo"}).status, 0);
    EXPECT_EQ(database_.snapshot(), before) << "a second run changes nothing";

    // October 2026 belongs to 2026/27, so seeding adds four classes ending in 27. Those ending in
    // 26 stay and are listed first.
    today_ = {2026, 10};  // a new school year
    run({"seed-demo"});
    auto storage = database_.open(1);
    EXPECT_EQ(storage->teacherClasses("velkri"),
              (std::vector<std::string>{"5A-26", "5B-26", "6A-26", "6B-26", "5A-27", "5B-27", "6A-27", "6B-27"}));
}

TEST_P(AdminTest, TheDemoPupilsPasswordIsDrawnOnceAndKeptForTheUserAlone) {
    auto file = filesFolder() / "demo-pupil.txt";
    // Also checks the name, so each reading of the file confirms that the password belongs to the
    // demo pupil.
    auto passwordIn = [&] {
        auto [user, password] = kept("demo-pupil.txt");
        EXPECT_EQ(user, "aluno.demo");
        return password;
    };
    run({"seed-demo"});
    std::string password = passwordIn();
    EXPECT_EQ(password.size(), 12u);
    // The mask keeps the nine permission bits. Equality, rather than a test for two of them, also
    // proves that group and others have no access.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        auto storage = database_.open(1);
        auto pupil = storage->findPupil("aluno.demo");
        ASSERT_TRUE(pupil);
        EXPECT_TRUE(PasswordHasher(HashLimits::minimal()).verify(pupil->passwordHash, password));
        EXPECT_EQ(pupil->classLabel, "5A-26");
    }
    run({"seed-demo"});
    EXPECT_EQ(passwordIn(), password) << "seeded again: the same password";

    // Seeds a second, unrelated database. It calls runAdmin directly because run() puts the
    // arguments of database_ in front.
    TempFolder other;
    std::ostringstream out, err;
    std::istringstream in;
    AdminEnvironment environment{out, err, in, HashLimits::minimal(), [this] { return today_; }};
    runAdmin({"--data", other.path().string(), "seed-demo"}, environment);
    std::ifstream again(other.path() / "demo-pupil.txt");
    std::string user, otherPassword;
    again >> user >> otherPassword;
    EXPECT_NE(otherPassword, password) << "drawn at random, not built in";

    std::filesystem::remove(file);
    EXPECT_NE(run({"seed-demo"}).out.find("its password file is missing"), std::string::npos);
}

TEST_P(AdminTest, TheDemoTeachersPasswordIsDrawnOnceKeptForTheUserAloneAndNeverReplaced) {
    auto file = filesFolder() / "demo-teacher.txt";
    // Opens the database anew at each call, so it sees what the last command wrote. The account
    // must exist: the result of the lookup is used without a check.
    auto stored = [&] {
        return database_.open(1)->findTeacherAccount("velkri")->passwordHash;
    };
    run({"seed-demo"});
    auto [code, password] = kept("demo-teacher.txt");
    EXPECT_EQ(code, "velkri");
    EXPECT_EQ(password.size(), 12u);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(PasswordHasher(HashLimits::minimal()).verify(stored(), password));

    // Comparing hashes is stricter than verifying the password again: Argon2 hashes are salted, so
    // hashing the same password a second time would give another string.
    std::string hash = stored();
    EXPECT_EQ(run({"seed-demo"}).out.find("given a password"), std::string::npos);
    EXPECT_EQ(stored(), hash) << "seeded again: the same password";

    // A password the admin set is the teacher's, and seed-demo leaves it.
    EXPECT_EQ(run({"set-teacher-password", "velkri"}, "a do administrador\n").status, 0);
    std::string own = stored();
    run({"seed-demo"});
    EXPECT_EQ(stored(), own);
    std::filesystem::remove(file);
    EXPECT_NE(run({"seed-demo"}).out.find("demo teacher velkri, its password file is missing"), std::string::npos);
}

TEST_P(AdminTest, BuildsASchoolWithItsPupilsAndListsTheirCounters) {
    // Each command needs what the ones before it made: the teacher the school, the class the
    // teacher, the pupils the school and the class. The class code joins label and year, so "5.º
    // B" with "2025/26" becomes "5.º B-26".
    EXPECT_EQ(run({"add-school", "Escola Básica de Alvalade", "EBA"}).status, 0);
    EXPECT_EQ(run({"add-teacher", "prof_marta", "Marta Sousa", "EBA"}).status, 0);
    EXPECT_EQ(run({"add-class", "prof_marta", "5.º B", "2025/26"}).status, 0);
    // A password given as "-" is read from standard input; the next pupil's comes from the command
    // line.
    EXPECT_EQ(run({"add-pupil", "tiago.f", "-", "Tiago Fonseca", "EBA", "5.º B-26"}, "senha-lida\n").status, 0);
    EXPECT_EQ(run({"add-pupil", "rita.g", "senha123", "Rita Gomes", "EBA", "5.º B-26"}).status, 0);
    {
        auto storage = database_.open(1);
        PasswordHasher passwords(HashLimits::minimal());
        auto tiago = storage->findPupil("tiago.f");
        ASSERT_TRUE(tiago);
        EXPECT_TRUE(passwords.verify(tiago->passwordHash, "senha-lida"));
        EXPECT_EQ(tiago->classLabel, "5.º B-26");
        // The two reports add up in the list below: right 1 + 0 = 1, answers 1 + 1 = 2, and one
        // run, because only the first is marked as starting one. Flags 4 and 5 are both set.
        storage->addReport({tiago->id, 28, 28, true, 1, 1, flagsWith({4}), 0, ""});
        storage->addReport({tiago->id, 28, 28, false, 0, 1, flagsWith({4, 5}), 0, ""});
    }
    Result list = run({"list-pupils"});
    EXPECT_EQ(list.status, 0);
    // Rita was added last but is listed first, so the order is not that of creation. Without
    // reports her app and flags show "-", and an empty e-mail leaves two tabs in a row.
    EXPECT_EQ(list.out,
              "USER\tNAME\tSCHOOL\tCLASS\tE-MAIL\tAPP\tRIGHT\tANSWERS\tRUNS\tFLAGS\n"
              "rita.g\tRita Gomes\tEBA\t5.º B-26\t\t-\t0\t0\t0\t-\n"
              "tiago.f\tTiago Fonseca\tEBA\t5.º B-26\t\t28/28\t1\t2\t1\t" + flagsWith({4, 5}) + "\n");
}

TEST_P(AdminTest, RefusesWhatItCannotDoWithAMessage) {
    // Supplies the school, teacher and classes that the cases collide with or refer to.
    run({"seed-demo"});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"add-school", "Escola do Velkaria", "VELKARIA"}, 1, "already exists"},
        {{"add-school", "Escola; DROP TABLE schools", "X1"}, 1, "not a school name"},
        {{"add-school", "Escola Nova", "X 1"}, 1, "school code"},
        {{"add-teacher", "velkri", "Outro Nome", "VELKARIA"}, 1, "already exists"},
        {{"add-teacher", "novo", "Novo Professor", "NENHUMA"}, 1, "no school NENHUMA"},
        {{"add-class", "ninguem", "5A", "26"}, 1, "no teacher ninguem"},
        {{"add-class", "velkri", "5A", "26"}, 1, "already exists"},
        {{"add-class", "velkri", "5-A", "26"}, 1, "class code"},
        {{"add-class", "velkri", "5C", "2025/27"}, 1, "not a school year"},
        {{"add-pupil", "ana.silva", "segredo1", "Ana Silva", "VELKARIA", "9Z-26"}, 1, "no class 9Z-26"},
        {{"add-pupil", "ana", "segredo1", "Ana Silva", "VELKARIA", "5A-26"}, 1, "user name"},
        {{"add-pupil", "ana.silva", "curta", "Ana Silva", "VELKARIA", "5A-26"}, 1, "password"},
        {{"list-pupils", "extra"}, 2, "usage"},
        {{"remove-everything"}, 2, "usage"},
        {{"revoke-tokens", "ninguem.aqui"}, 1, "no pupil"},
    };
    // Status 1 means a command refused its values, 2 that the command line itself was wrong: an
    // extra operand or an unknown command. The cases share one database, so a refused one must
    // leave nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        Result result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Succeeds only if none of the refused attempts above created ana.silva. The next call differs
    // from it in letter case alone and still counts as taken.
    EXPECT_EQ(run({"add-pupil", "ana.silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"}).status, 0);
    EXPECT_NE(run({"add-pupil", "Ana.Silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"}).err.find("taken"),
              std::string::npos);
}

TEST_P(AdminTest, RevokeTokensEndsAPupilsSessions) {
    run({"seed-demo"});
    run({"add-pupil", "ana.silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"});
    {
        auto storage = database_.open(1);
        auto ana = storage->findPupil("ana.silva");
        // Sessions are stored under the token's hash, not the token. Both start at 100 and last a
        // full token lifetime.
        storage->addSession(ana->id, hashToken("t1"), 100, 100 + tokenLifetimeSeconds);
        storage->addSession(ana->id, hashToken("t2"), 100, 100 + tokenLifetimeSeconds);
    }
    Result result = run({"revoke-tokens", "ana.silva"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "ended 2 session(s) of ana.silva\n");
    auto storage = database_.open(1);
    // Looked up at 200, just 100 seconds after the start, so the session is gone because it was
    // ended, not because it expired.
    EXPECT_FALSE(storage->findSession("ana.silva", hashToken("t1"), 200));
}

TEST(SchoolYearTest, NamesTheYearAsTheAppAsksForIt) {
    // The code is the last two digits of the year in which the school year ends, and October
    // starts a new one: September 2025 gives 25, October 2025 gives 26. December 2099 ends in
    // 2100, which gives 00.
    EXPECT_EQ(schoolYearCode(2025, 11), "26");
    EXPECT_EQ(schoolYearCode(2026, 3), "26");
    EXPECT_EQ(schoolYearCode(2025, 9), "25");
    EXPECT_EQ(schoolYearCode(2025, 10), "26");
    EXPECT_EQ(schoolYearCode(2099, 12), "00");

    // An empty code means the text is refused. A range must name two consecutive years, so
    // "2025/27" and "2026/25" fail while "2099/00" passes across the century; a lone year is the
    // one in which the school year ends.
    struct Case {
        const char* text;
        std::optional<std::string> code;
    } cases[] = {
        {"26", "26"},      {"2026", "26"},      {"2025/26", "26"}, {"2025/2026", "26"}, {"2025-2026", "26"},
        {"2099/00", "00"}, {"2025/27", {}},     {"2026/25", {}},   {"6", {}},           {"20266", {}},
        {"", {}},          {"26'; --", {}},     {"2025/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSchoolYear(c.text), c.code);
    }
}

TEST_P(AdminTest, ListCollisionsShowsTheAccountsWhoseNamesFoldOrLookAlike) {
    makeDatabaseWithNamesThatFoldAlike(database_);
    // Inserted with SQL, past the checks of add-pupil. The first name is in Cyrillic letters and
    // the second in Latin ones that look the same. The password hash is a dummy, as nobody logs in
    // here.
    database_.execute("INSERT INTO pupils (user_name, full_name, password_hash, school_id, created_at)"
                      " VALUES ('асе.рое', 'Ace Cirílico', 'x', 1, 0), ('ace.poe', 'Ace Latino', 'x', 1, 0)");
    Result listed = run({"list-collisions"});
    EXPECT_EQ(listed.status, 0);
    // Each pair appears once, not again with its names swapped, and finding collisions still
    // counts as success.
    EXPECT_EQ(listed.out,
              "USER\tOTHER USER\tWHY\njoão.case1\tJOÃO.CASE1\tsame name\nасе.рое\tace.poe\tlooks alike\n");
}

TEST_P(AdminTest, AddPupilRefusesANameThatMixesScripts) {
    run({"seed-demo"});
    // The letters before the dot are Greek and those after it Latin. School, class and password
    // are valid, so the name is the only reason to refuse.
    Result mixed = run({"add-pupil", "ΑΝΑ.SILVA", "senha123", "Ana Silva", "VELKARIA", "5A-26"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.err.find("one script"), std::string::npos) << mixed.err;
}

TEST_P(AdminTest, SetTeacherPasswordReadsItFromStandardInputAndStoresAHash) {
    run({"seed-demo"});
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* said;
    } cases[] = {
        {{"set-teacher-password", "velkri"}, "curta\n", 1, "6 to 128"},
        {{"set-teacher-password", "velkri"}, "", 1, "6 to 128"},
        {{"set-teacher-password", "ninguem"}, "senha-boa\n", 1, "no teacher ninguem"},
        {{"set-teacher-password"}, "senha-boa\n", 2, "usage"},
        {{"set-teacher-password", "velkri"}, "senha do professor\n", 0, "password of teacher velkri set"},
    };
    // The successful case comes last, so the hash read after the loop is the one it stored. Output
    // and errors are searched together because the cases include both refusals and a success.
    for (const auto& c : cases) {
        Result result = run(c.args, c.input);
        EXPECT_EQ(result.status, c.status) << c.input;
        EXPECT_NE((result.out + result.err).find(c.said), std::string::npos) << result.out << result.err;
        // The messages are in English, so "senha" could only come from the input.
        EXPECT_EQ((result.out + result.err).find("senha"), std::string::npos) << "the password is never echoed";
    }
    auto storage = database_.open(1);
    std::string hash = storage->findTeacherAccount("velkri")->passwordHash;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    // The whole input line is the password, spaces included, without its newline.
    EXPECT_TRUE(PasswordHasher(HashLimits::minimal()).verify(hash, "senha do professor"));
}

}  // namespace
}  // namespace server::testing
