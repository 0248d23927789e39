// The admin command line, run in-process on a temporary data folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/admin_cli.h"
#include "server/school_year.h"
#include "server/tokens.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

class AdminTest : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    Result run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--data", folder_.path().string()});
        std::ostringstream out, err;
        std::istringstream in(input);
        AdminEnvironment environment{out, err, in, HashLimits::minimal(), [this] { return today_; }};
        int status = runAdmin(args, environment);
        return {status, out.str(), err.str()};
    }

    TempFolder folder_;
    std::pair<int, int> today_{2025, 11};
};

TEST_F(AdminTest, SeedDemoAddsTheDemoSchoolOnceForTheCurrentSchoolYear) {
    Result first = run({"seed-demo"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out,
              "demo school VELKARIA (Escola do Velkaria), teacher code velkri, classes 5A-26 5B-26 6A-26 6B-26\n"
              "demo pupil aluno.demo added, password in " + (folder_.path() / "demo-pupil.txt").string() + "\n");
    std::string before = databaseSnapshot(folder_.path());
    EXPECT_EQ(run({"seed-demo"}).status, 0);
    EXPECT_EQ(databaseSnapshot(folder_.path()), before) << "a second run changes nothing";

    today_ = {2026, 10};  // a new school year
    run({"seed-demo"});
    SqliteStorage storage(folder_.path(), 1);
    EXPECT_EQ(storage.teacherClasses("velkri"),
              (std::vector<std::string>{"5A-26", "5B-26", "6A-26", "6B-26", "5A-27", "5B-27", "6A-27", "6B-27"}));
}

TEST_F(AdminTest, TheDemoPupilsPasswordIsDrawnOnceAndKeptForTheUserAlone) {
    auto file = folder_.path() / "demo-pupil.txt";
    auto passwordIn = [&] {
        std::ifstream in(file);
        std::string user, password;
        std::getline(in, user);
        std::getline(in, password);
        EXPECT_EQ(user, "aluno.demo");
        return password;
    };
    run({"seed-demo"});
    std::string password = passwordIn();
    EXPECT_EQ(password.size(), 12u);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        SqliteStorage storage(folder_.path(), 1);
        auto pupil = storage.findPupil("aluno.demo");
        ASSERT_TRUE(pupil);
        EXPECT_TRUE(PasswordHasher(HashLimits::minimal()).verify(pupil->passwordHash, password));
        EXPECT_EQ(pupil->classLabel, "5A-26");
    }
    run({"seed-demo"});
    EXPECT_EQ(passwordIn(), password) << "seeded again: the same password";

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

TEST_F(AdminTest, BuildsASchoolWithItsPupilsAndListsTheirCounters) {
    EXPECT_EQ(run({"add-school", "Escola Básica de Alvalade", "EBA"}).status, 0);
    EXPECT_EQ(run({"add-teacher", "prof_marta", "Marta Sousa", "EBA"}).status, 0);
    EXPECT_EQ(run({"add-class", "prof_marta", "5.º B", "2025/26"}).status, 0);
    EXPECT_EQ(run({"add-pupil", "tiago.f", "-", "Tiago Fonseca", "EBA", "5.º B-26"}, "senha-lida\n").status, 0);
    EXPECT_EQ(run({"add-pupil", "rita.g", "senha123", "Rita Gomes", "EBA", "5.º B-26"}).status, 0);
    {
        SqliteStorage storage(folder_.path(), 1);
        PasswordHasher passwords(HashLimits::minimal());
        auto tiago = storage.findPupil("tiago.f");
        ASSERT_TRUE(tiago);
        EXPECT_TRUE(passwords.verify(tiago->passwordHash, "senha-lida"));
        EXPECT_EQ(tiago->classLabel, "5.º B-26");
        storage.addReport({tiago->id, 28, 28, true, 1, 1, flagsWith({4}), 0, ""});
        storage.addReport({tiago->id, 28, 28, false, 0, 1, flagsWith({4, 5}), 0, ""});
    }
    Result list = run({"list-pupils"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out,
              "USER\tNAME\tSCHOOL\tCLASS\tE-MAIL\tAPP\tRIGHT\tANSWERS\tRUNS\tFLAGS\n"
              "rita.g\tRita Gomes\tEBA\t5.º B-26\t\t-\t0\t0\t0\t-\n"
              "tiago.f\tTiago Fonseca\tEBA\t5.º B-26\t\t28/28\t1\t2\t1\t" + flagsWith({4, 5}) + "\n");
}

TEST_F(AdminTest, RefusesWhatItCannotDoWithAMessage) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        Result result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(run({"add-pupil", "ana.silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"}).status, 0);
    EXPECT_NE(run({"add-pupil", "Ana.Silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"}).err.find("taken"),
              std::string::npos);
}

TEST_F(AdminTest, RevokeTokensEndsAPupilsSessions) {
    run({"seed-demo"});
    run({"add-pupil", "ana.silva", "segredo1", "Ana Silva", "VELKARIA", "5A-26"});
    {
        SqliteStorage storage(folder_.path(), 1);
        auto ana = storage.findPupil("ana.silva");
        storage.addSession(ana->id, hashToken("t1"), 100, 100 + tokenLifetimeSeconds);
        storage.addSession(ana->id, hashToken("t2"), 100, 100 + tokenLifetimeSeconds);
    }
    Result result = run({"revoke-tokens", "ana.silva"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "ended 2 session(s) of ana.silva\n");
    SqliteStorage storage(folder_.path(), 1);
    EXPECT_FALSE(storage.findSession("ana.silva", hashToken("t1"), 200));
}

TEST(SchoolYearTest, NamesTheYearAsTheAppAsksForIt) {
    EXPECT_EQ(schoolYearCode(2025, 11), "26");
    EXPECT_EQ(schoolYearCode(2026, 3), "26");
    EXPECT_EQ(schoolYearCode(2025, 9), "25");
    EXPECT_EQ(schoolYearCode(2025, 10), "26");
    EXPECT_EQ(schoolYearCode(2099, 12), "00");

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

TEST_F(AdminTest, ListCollisionsShowsTheAccountsWhoseNamesFoldAlike) {
    makeDatabaseWithNamesThatFoldAlike(folder_.path());
    Result listed = run({"list-collisions"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "USER\tSAME NAME AS\njoão.case1\tJOÃO.CASE1\n");
}

TEST_F(AdminTest, AddPupilRefusesANameThatMixesScripts) {
    run({"seed-demo"});
    Result mixed = run({"add-pupil", "ΑΝΑ.SILVA", "senha123", "Ana Silva", "VELKARIA", "5A-26"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.err.find("one script"), std::string::npos) << mixed.err;
}

}  // namespace
}  // namespace server::testing
