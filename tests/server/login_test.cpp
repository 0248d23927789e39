// Login with a password, re-login with the token, and the token's rules.
#include "server/rules/tokens.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// Drives the login and re-login pages over HTTP and checks both the answers and what storage holds
// afterwards. A login with a password yields a token; relogin sends that token back and shows
// whether its session still counts, which is how expiry, revocation and the limit on sessions are
// observed. Refusals are tables of requests that must all get the same answer, noName. The tests
// on password hashes go to storage directly, to set up or read what no page shows.
class LoginTest : public ServiceTest {
protected:
    Reply relogin(const std::string& user, const std::string& token) {
        return post("gera_exames.php", {{"usern", user}, {"token", token}, {"action", "devolvePass"}});
    }
};
ON_BOTH_BACKENDS(LoginTest);

// Far longer than any real field; the tables put it in each field in turn, where it must lead to
// the ordinary refusal and not to an error.
const std::string longText(60000, 'a');
/// The refusal of a login or a re-login: an empty name, and nothing else.
const FormFields noName = {{"onome", ""}};

TEST_P(LoginTest, ARightPasswordGivesTheAccountAndANewToken) {
    Reply reply = post("newSamdVelkar.php", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "dpassword"}});
    ASSERT_TRUE(reply.variables);
    EXPECT_EQ(reply["onome"], "Ana Maria Silva");
    EXPECT_EQ(reply["aescola"], "Escola do Velkaria");
    EXPECT_EQ(reply["codEscola"], "VELKARIA");
    EXPECT_EQ(reply["cturma"], "5A-26");
    std::string token = reply["token"];
    EXPECT_EQ(token.size(), 32u);
    // No character outside the lower-case hex digits is found, so with the size above the token is
    // exactly 32 of them.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::string second = login("ana.silva", "segredo1");
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, token) << "every login makes its own token";
    // A login adds a session and does not replace the one before, so a pupil can stay logged in on
    // several devices.
    EXPECT_EQ(relogin("ana.silva", token)["onome"], "Ana Maria Silva") << "an older token stays valid";
}

TEST_P(LoginTest, TheUserNameIgnoresCase) {
    EXPECT_FALSE(login("ANA.Silva", "segredo1").empty());
    EXPECT_TRUE(login("ana.silva", "SEGREDO1").empty()) << "the password does not";
}

TEST_P(LoginTest, ALoginItCannotAcceptHasAnEmptyNameAndNoEffect) {
    // Each row is a label, the fields sent and the whole answer expected. An unknown user and a
    // wrong password share one answer, so it does not tell whether the account exists. The rows
    // with quotes, comments and patterns must be taken as plain text that matches no account.
    expectRefusals("newSamdVelkar.php", {
        {"wrong password", {{"usern", "ana.silva"}, {"passw", "segredo2"}, {"action", "dpassword"}}, noName},
        {"another pupil's password",
         {{"usern", "ana.silva"}, {"passw", "outrasenha"}, {"action", "dpassword"}}, noName},
        {"unknown user", {{"usern", "carla.dias"}, {"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"empty fields", {{"usern", ""}, {"passw", ""}, {"action", "dpassword"}}, noName},
        {"no user", {{"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"no password", {{"usern", "ana.silva"}, {"action", "dpassword"}}, noName},
        {"no action", {{"usern", "ana.silva"}, {"passw", "segredo1"}}, noName},
        {"the re-login's action", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "devolvePass"}}, noName},
        {"quote in the user", {{"usern", "ana.silva' OR '1'='1"}, {"passw", "x"}, {"action", "dpassword"}}, noName},
        {"comment in the user", {{"usern", "ana.silva'--"}, {"passw", "x"}, {"action", "dpassword"}}, noName},
        {"statement in the user",
         {{"usern", "x\"; DROP TABLE pupils; --"}, {"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"quote in the password",
         {{"usern", "ana.silva"}, {"passw", "' OR '1'='1"}, {"action", "dpassword"}}, noName},
        {"LIKE pattern as user", {{"usern", "ana%"}, {"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"space in the user", {{"usern", "ana silva"}, {"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"very long user", {{"usern", longText}, {"passw", "segredo1"}, {"action", "dpassword"}}, noName},
        {"very long password", {{"usern", "ana.silva"}, {"passw", longText}, {"action", "dpassword"}}, noName},
        {"very long action", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", longText}}, noName},
        {"quote in the action", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "dpassword' --"}}, noName},
    });
}

TEST_P(LoginTest, AReloginGivesTheAccountBackAndKeepsTheToken) {
    std::string token = login("ana.silva", "segredo1");
    // Taken after the login, which does write a session, so that the comparison below covers the
    // re-login alone.
    std::string before = snapshot();
    Reply reply = relogin("ana.silva", token);
    EXPECT_EQ(reply["onome"], "Ana Maria Silva");
    EXPECT_EQ(reply["aescola"], "Escola do Velkaria");
    EXPECT_EQ(reply["codEscola"], "VELKARIA");
    EXPECT_EQ(reply["cturma"], "5A-26");
    EXPECT_EQ(reply["token"], token);
    EXPECT_EQ(snapshot(), before) << "no new session, no renewed expiry";
}

TEST_P(LoginTest, AReloginWithoutAValidTokenForThatUserIsRefused) {
    // Both tokens are valid for their own pupil, so the rows that swap names and tokens can fail
    // only because the two do not belong together.
    std::string ana = login("ana.silva", "segredo1");
    std::string bruno = login("bruno.reis", "outrasenha");
    std::string upper = ana;
    // toupper is defined only for values of unsigned char and EOF, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    expectRefusals("gera_exames.php", {
        {"no token", {{"usern", "ana.silva"}, {"action", "devolvePass"}}, noName},
        {"empty token", {{"usern", "ana.silva"}, {"token", ""}, {"action", "devolvePass"}}, noName},
        {"made-up token",
         {{"usern", "ana.silva"}, {"token", std::string(32, 'a')}, {"action", "devolvePass"}}, noName},
        {"another pupil's token", {{"usern", "ana.silva"}, {"token", bruno}, {"action", "devolvePass"}}, noName},
        {"token for another user name", {{"usern", "bruno.reis"}, {"token", ana}, {"action", "devolvePass"}}, noName},
        {"token in upper case", {{"usern", "ana.silva"}, {"token", upper}, {"action", "devolvePass"}}, noName},
        {"token cut short", {{"usern", "ana.silva"}, {"token", ana.substr(1)}, {"action", "devolvePass"}}, noName},
        {"token too long", {{"usern", "ana.silva"}, {"token", ana + "0"}, {"action", "devolvePass"}}, noName},
        {"quote in the token", {{"usern", "ana.silva"}, {"token", "' OR '1'='1"}, {"action", "devolvePass"}}, noName},
        {"no user", {{"token", ana}, {"action", "devolvePass"}}, noName},
        {"quote in the user", {{"usern", "ana.silva' OR '1'='1"}, {"token", ana}, {"action", "devolvePass"}}, noName},
        {"very long user", {{"usern", longText}, {"token", ana}, {"action", "devolvePass"}}, noName},
        {"very long token", {{"usern", "ana.silva"}, {"token", longText}, {"action", "devolvePass"}}, noName},
        {"very long action", {{"usern", "ana.silva"}, {"token", ana}, {"action", longText}}, noName},
        {"quote in the action", {{"usern", "ana.silva"}, {"token", ana}, {"action", "devolvePass' --"}}, noName},
        {"no action", {{"usern", "ana.silva"}, {"token", ana}}, noName},
        {"the login's action", {{"usern", "ana.silva"}, {"token", ana}, {"action", "dpassword"}}, noName},
        {"the password instead", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "devolvePass"}}, noName},
    });
}

TEST_P(LoginTest, ATokenExpires180DaysAfterItsLogin) {
    std::string token = login("ana.silva", "segredo1");
    // The last second of the token's life: it is valid while its age is below the lifetime and
    // refused once the two are equal. The re-login here must not renew it, or the one a second
    // later would still succeed.
    advanceClock(tokenLifetimeSeconds - 1);
    EXPECT_EQ(relogin("ana.silva", token)["onome"], "Ana Maria Silva");
    advanceClock(1);
    EXPECT_EQ(relogin("ana.silva", token)["onome"], "");
    EXPECT_FALSE(login("ana.silva", "segredo1").empty()) << "the password still works";
}

TEST_P(LoginTest, ARevokedTokenIsRefused) {
    std::string token = login("ana.silva", "segredo1");
    std::string other = login("bruno.reis", "outrasenha");
    // The result is the number of sessions ended, here the single login above. A name without an
    // account gives nullopt instead of a number.
    EXPECT_EQ(storage_->revokeSessions("ana.silva"), 1);
    EXPECT_EQ(relogin("ana.silva", token)["onome"], "");
    EXPECT_EQ(relogin("bruno.reis", other)["onome"], "Bruno Reis");
    EXPECT_EQ(storage_->revokeSessions("ninguem.aqui"), std::nullopt);
}

TEST_P(LoginTest, AHashMadeUnderOtherLimitsIsMadeAgainAtTheNextLogin) {
    // The service hashes at argon2id's smallest limits here (m = 8 KiB);
    // these accounts were made under larger ones.
    PasswordHasher older({.opsLimit = 2, .memLimit = 16 * 1024});
    // Added through storage and not by registering, so that the account keeps a hash made by the
    // older hasher. Its memLimit is in bytes: 16 * 1024 is twice the 8 KiB the service uses.
    NewPupil pupil;
    pupil.userName = "dora.velha";
    pupil.fullName = "Dora Velha";
    pupil.passwordHash = older.hash("senha-antiga");
    pupil.schoolCode = "VELKARIA";
    pupil.classLabel = "5A-26";
    ASSERT_EQ(storage_->addPupil(pupil), RegisterResult::Registered);
    EXPECT_TRUE(login("dora.velha", "errada").empty());
    // A new hash can be made only from the password itself, which is known to be right only once
    // the stored hash has verified it; a wrong one must leave the hash untouched.
    EXPECT_EQ(storage_->findPupil("dora.velha")->passwordHash, pupil.passwordHash) << "not at a failed login";

    std::string token = login("dora.velha", "senha-antiga");
    ASSERT_FALSE(token.empty()) << "the older hash still verifies";
    std::string renewed = storage_->findPupil("dora.velha")->passwordHash;
    // rfind with position 0 looks only at the start, so this asks whether the hash begins with the
    // service's own limits.
    EXPECT_EQ(renewed.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << renewed;
    EXPECT_TRUE(passwords_->verify(renewed, "senha-antiga"));
    EXPECT_FALSE(login("dora.velha", "senha-antiga").empty()) << "and so does the new one";
    // The login just above found a hash already at the service's limits and left it as it was;
    // otherwise every login would cost a second hash and a write.
    EXPECT_EQ(storage_->findPupil("dora.velha")->passwordHash, renewed) << "made once";
    EXPECT_EQ(relogin("dora.velha", token)["onome"], "Dora Velha") << "the sessions stay";
}

TEST_P(LoginTest, AHashIsRenewedOnlyWhileItIsStillTheStoredOne) {
    // A copy, so ana.passwordHash keeps the first hash after storage has moved on; the second
    // renewal below depends on it being out of date.
    PupilAccount ana = *storage_->findPupil("ana.silva");
    std::string changed = passwords_->hash("mudada-entretanto");
    // The renewal names the hash it expects to replace and takes effect only if that one is still
    // stored. The result tells whether it did.
    EXPECT_TRUE(storage_->renewPasswordHash(PasswordOwner::Pupil, ana.id, ana.passwordHash, changed));
    // A second login that found the first hash comes too late: the password
    // changed meanwhile stays.
    EXPECT_FALSE(storage_->renewPasswordHash(PasswordOwner::Pupil, ana.id, ana.passwordHash, passwords_->hash("x")));
    EXPECT_EQ(storage_->findPupil("ana.silva")->passwordHash, changed);

    TeacherAccount teacher = *storage_->findTeacherAccount("prof2");
    // Here the expected hash, empty, does equal the stored one, so the comparison alone would let
    // the renewal through; an empty hash has to be refused as a case of its own.
    EXPECT_FALSE(storage_->renewPasswordHash(PasswordOwner::Teacher, teacher.id, "", changed))
        << "a teacher without a password gets none so";
    EXPECT_EQ(storage_->findTeacherAccount("prof2")->passwordHash, "");
}

TEST_P(LoginTest, OnlyTheNewestTwentySessionsOfAPupilAreKept) {
    std::string oldest = login("ana.silva", "segredo1");
    std::string second = login("ana.silva", "segredo1");
    // Nineteen more logins after the two above make 21 sessions, one over the twenty kept. Only
    // the first is dropped; the second is now the oldest kept, so checking both pins the limit
    // from either side.
    for (int i = 0; i < Storage::maxSessionsPerPupil - 1; ++i) login("ana.silva", "segredo1");
    EXPECT_EQ(relogin("ana.silva", oldest)["onome"], "");
    EXPECT_EQ(relogin("ana.silva", second)["onome"], "Ana Maria Silva");
}

}  // namespace
}  // namespace server::testing
