// Nobody locked out by others: a school behind one address where one pupil
// guesses, a pupil guessing one classmate's password after another, and
// many addresses guessing one name. The address is slowed, never refused;
// the name guessed at is limited wherever the guesses come from.
#include <string>

#include "service_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class LoginLockoutTest : public ServiceTest {
protected:
    /// The service's own thresholds, with a short wait for a slowed address.
    LoginLimits loginLimits() const override { return {.addressWait = 5ms}; }

    std::string loginFrom(const std::string& address, const std::string& user, const std::string& password) {
        HttpClient client;
        client.sendFrom(address);
        Reply reply = client.post(url("/newSamdVelkar.php"), {{"usern", user}, {"passw", password}, {"action", "dpassword"}});
        return reply["onome"];
    }
};
ON_BOTH_BACKENDS(LoginLockoutTest);

TEST_P(LoginLockoutTest, AHundredFailuresOnMadeUpNamesFromOneAddressLeaveAClassmateIn) {
    HttpClient school;
    school.sendFrom("127.0.0.2");
    for (int i = 0; i < 100; ++i) {
        Reply reply = school.post(url("/newSamdVelkar.php"), {{"usern", "inventado." + std::to_string(i)},
                                                               {"passw", "adivinha"},
                                                               {"action", "dpassword"}});
        ASSERT_EQ(reply["onome"], "") << i;
    }
    ASSERT_GT(parts_->limiter.hold("ana.silva", "127.0.0.2", now_).wait, 0ms) << "the address is past its threshold";
    EXPECT_EQ(loginFrom("127.0.0.2", "ana.silva", "segredo1"), "Ana Maria Silva");
    EXPECT_EQ(loginFrom("127.0.0.2", "bruno.reis", "outrasenha"), "Bruno Reis");
}

TEST_P(LoginLockoutTest, OneWrongGuessOnEachOfThirtyRealNamesFromOneAddressLeavesEachOfThemIn) {
    auto user = [](int i) { return "aluno.t" + std::to_string(10 + i); };
    auto password = [](int i) { return "senha-" + std::to_string(10 + i); };
    for (int i = 0; i < 30; ++i) addPupil(user(i), password(i), "Aluno T", "5A-26");
    for (int i = 0; i < 30; ++i) ASSERT_EQ(loginFrom("127.0.0.3", user(i), "adivinha"), "") << user(i);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(loginFrom("127.0.0.3", user(i), password(i)), "Aluno T") << user(i);
}

TEST_P(LoginLockoutTest, AHundredFailuresOnOneNameFromAHundredAddressesLimitThatName) {
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(loginFrom("127.0.1." + std::to_string(i), "ana.silva", "adivinha"), "") << i;
    }
    EXPECT_TRUE(parts_->limiter.hold("ana.silva", "127.0.0.9", now_).refused);
    EXPECT_EQ(loginFrom("127.0.0.9", "ana.silva", "segredo1"), "") << "limited from any address";
    EXPECT_EQ(parts_->limiter.hold("ana.silva", "127.0.1.1", now_).wait, 0ms) << "no address was slowed";
    EXPECT_EQ(loginFrom("127.0.1.1", "bruno.reis", "outrasenha"), "Bruno Reis");
}

}  // namespace
}  // namespace server::testing
