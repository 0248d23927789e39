// Guessing passwords over the network: failures delay the name and slow
// the address, a remembered login is never delayed, and a name without an
// account is answered like one with.
#include <thread>

#include "service_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class LoginGuessingTest : public ServiceTest {
protected:
    LoginLimits loginLimits() const override {
        return {.failuresPerName = 3,
                .failuresPerAddress = 6,
                .windowSeconds = 600,
                .firstDelaySeconds = 60,
                .maxDelaySeconds = 240,
                .addressWait = 10ms};
    }

    Reply loginFrom(HttpClient& client, const std::string& user, const std::string& password) {
        return client.post(url("/newSamdVelkar.php"), {{"usern", user}, {"passw", password}, {"action", "dpassword"}});
    }
};
ON_BOTH_BACKENDS(LoginGuessingTest);

TEST_P(LoginGuessingTest, WrongPasswordsDelayTheNameAndTheRightOneMeanwhile) {
    std::string remembered = login("ana.silva", "segredo1");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(login("ana.silva", "errada" + std::to_string(i)).empty());

    std::string before = snapshot();
    EXPECT_TRUE(login("ana.silva", "segredo1").empty()) << "the right password is refused during the delay";
    EXPECT_TRUE(login("ANA.SILVA", "segredo1").empty()) << "by any spelling of the name";
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(login("bruno.reis", "outrasenha").empty()) << "another name is not delayed";

    // A device where the pupil is remembered goes on.
    Reply relogin = post("gera_exames.php", {{"usern", "ana.silva"}, {"token", remembered}, {"action", "devolvePass"}});
    EXPECT_EQ(relogin["onome"], "Ana Maria Silva");
    EXPECT_EQ(post("appsinfophp.php", report("ana.silva", remembered, 1))["erro"], "0");

    advanceClock(60);
    EXPECT_FALSE(login("ana.silva", "segredo1").empty()) << "the delay is over";
    // The success cleared the count: two more mistakes do not delay it.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(login("ana.silva", "errada").empty());
    EXPECT_FALSE(login("ana.silva", "segredo1").empty());
}

TEST_P(LoginGuessingTest, FailuresFromOneAddressSlowItButRefuseNoRightPassword) {
    HttpClient guesser;
    guesser.sendFrom("127.0.0.2");
    const char* names[] = {"ana.silva", "bruno.reis", "nome.nenhum", "outro.nome", "ana.silva", "mais.um"};
    for (const char* name : names) EXPECT_EQ(loginFrom(guesser, name, "adivinha")["onome"], "");

    EXPECT_EQ(parts_->limiter.hold("bruno.reis", "127.0.0.2", now_).wait, 10ms) << "slowed from that address";
    EXPECT_EQ(parts_->limiter.hold("bruno.reis", "127.0.0.1", now_).wait, 0ms) << "not from another";
    EXPECT_EQ(loginFrom(guesser, "bruno.reis", "outrasenha")["onome"], "Bruno Reis") << "and let in";
    EXPECT_EQ(loginFrom(guesser, "nome.nenhum", "adivinha")["onome"], "") << "a wrong one is still wrong";
    advanceClock(120);
    EXPECT_EQ(parts_->limiter.hold("bruno.reis", "127.0.0.2", now_).wait, 0ms) << "after its delays";
}

TEST_P(LoginGuessingTest, GuessesSentAtOnceAreCheckedNoFurtherThanTheLimit) {
    holdHashWorkers();
    std::vector<std::thread> guesses;
    for (int i = 0; i < 10; ++i) {
        guesses.emplace_back([&, i] {
            HttpClient client;
            loginFrom(client, "ana.silva", "adivinha" + std::to_string(i));
        });
    }
    for (int i = 0; i < 500 && hashes_->waiting() < 10; ++i) std::this_thread::sleep_for(10ms);
    hashGate_.open();
    for (std::thread& guess : guesses) guess.join();
    // Three checked failures start the first delay, and the two workers may
    // each have checked one more meanwhile (120 s); the guesses queued
    // behind them were refused unchecked and did not lengthen it further.
    advanceClock(120);
    EXPECT_FALSE(login("ana.silva", "segredo1").empty());
}

TEST_P(LoginGuessingTest, ANameWithoutAnAccountIsCheckedAgainstAHashToo) {
    holdHashWorkers();
    Reply unknown;
    std::thread attempt([&] {
        HttpClient client;
        unknown = loginFrom(client, "ninguem.aqui", "segredo1");
    });
    for (int i = 0; i < 500 && hashes_->waiting() < 1; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(hashes_->waiting(), 1u) << "it waits for a hash, as a login with an account does";
    hashGate_.open();
    attempt.join();
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(*unknown.variables, (FormFields{{"onome", ""}}));
}

TEST_P(LoginGuessingTest, ADelayedAttemptIsAnsweredWithoutAHash) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(login("ninguem.aqui", "adivinha").empty());
    holdHashWorkers();
    // With every worker held, only an attempt that needs no hash can be
    // answered.
    HttpClient client(5);
    EXPECT_EQ(loginFrom(client, "ninguem.aqui", "adivinha").status, 200);
    EXPECT_EQ(loginFrom(client, "Ninguem.Aqui", "adivinha").status, 200);
    EXPECT_EQ(hashes_->waiting(), 0u);
}

}  // namespace
}  // namespace server::testing
