// A flood of logins while pupils play: the logins wait for hashes on the
// hash pool, and nothing else waits behind them.
#include <cstdlib>
#include <thread>

#include "service_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class LoginFloodTest : public ServiceTest {
protected:
    HashPool::Limits hashLimits() const override { return {.workers = 2, .maxWait = 1s}; }
};
ON_BOTH_BACKENDS(LoginFloodTest);

TEST_P(LoginFloodTest, ReportsAreAnsweredDuringAFloodOfLogins) {
    std::string token = login("ana.silva", "segredo1");
    ASSERT_FALSE(token.empty());
    holdHashWorkers();

    constexpr int logins = 200;
    std::vector<Reply> replies(logins);
    std::vector<std::thread> flood;
    for (int i = 0; i < logins; ++i) {
        flood.emplace_back([&, i] {
            HttpClient client;
            replies[i] = client.post(url("/newSamdVelkar.php"),
                                     {{"usern", "bruno.reis"}, {"passw", "outrasenha"}, {"action", "dpassword"}});
        });
    }
    for (int i = 0; i < 1000 && hashes_->waiting() < logins; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(hashes_->waiting(), static_cast<std::size_t>(logins)) << "every login waits for a hash";

    // Everything that needs no hash is answered meanwhile.
    HttpClient pupil(5);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pupil.post(url("/appsinfophp.php"), report("ana.silva", token, 1))["erro"], "0");
    }
    EXPECT_EQ(pupil.post(url("/appsinfophp.php"), fetch("ana.silva", token))["dbt"], "50");
    EXPECT_EQ(pupil.post(url("/gera_exames.php"), {{"usern", "ana.silva"}, {"token", token}, {"action", "devolvePass"}})
                  ["onome"],
              "Ana Maria Silva");
    EXPECT_EQ(pupil.post(url("/registerLog.php"), {{"action", "checkuser"}, {"musername", "nome.livre"}})["uOK"], "0");
    EXPECT_EQ(pupil.send("GET", url("/"), "", {}).status, 200);

    // By now each waiting login has waited longer than the pool allows: it
    // is refused for now, as a failed login that says how long to wait.
    std::this_thread::sleep_for(1100ms);
    hashGate_.open();
    for (std::thread& thread : flood) thread.join();
    for (const Reply& reply : replies) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply["onome"], "");
        int wait = std::atoi(reply["espera"].c_str());
        EXPECT_TRUE(wait >= 1 && wait <= 60) << reply.body;
    }
    // Refused for now is not a wrong password: the name is not delayed.
    EXPECT_FALSE(login("bruno.reis", "outrasenha").empty());
}

TEST_P(LoginFloodTest, AClientThatGivesUpWhileItsLoginWaitsLeavesNothingBehind) {
    holdHashWorkers();
    HttpClient impatient(1);
    Reply gaveUp = impatient.post(url("/newSamdVelkar.php"),
                                  {{"usern", "bruno.reis"}, {"passw", "outrasenha"}, {"action", "dpassword"}});
    EXPECT_EQ(gaveUp.status, 0) << "no answer while every worker is held";
    hashGate_.open();
    EXPECT_FALSE(login("ana.silva", "segredo1").empty());
    // Stopping waits for every request still owed an answer; the one whose
    // client left is not among them once its answer came.
    http_.reset();
}

}  // namespace
}  // namespace server::testing
