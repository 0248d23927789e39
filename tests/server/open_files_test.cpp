// The real executable under a hard limit on open files: too low a limit
// for a class's connections is refused at start with how to raise it; a
// low one is warned about, and then every connection it admits is served
// beside the files its database keeps open.
#include <unistd.h>

#include <regex>
#include <thread>

#include "hostile_clients.h"
#include "http_client.h"
#include "server/admin/demo_seed.h"
#include "server/http/open_files.h"
#include "server/rules/passwords.h"
#include "server_process.h"
#include "test_database.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class OpenFileLimitTest : public ::testing::TestWithParam<Backend> {
protected:
    void addPupil() {
        auto storage = database_.open();
        seedDemo(*storage, "26");
        NewPupil pupil;
        pupil.userName = "ana.silva";
        pupil.fullName = "Ana Maria Silva";
        pupil.passwordHash = PasswordHasher(HashLimits::minimal()).hash("segredo1");
        pupil.schoolCode = "VELKARIA";
        pupil.classLabel = "5A-26";
        pupil.createdAt = 1760000000;
        ASSERT_EQ(storage->addPupil(pupil), RegisterResult::Registered);
    }

    /// The connections the service says fit, from its warning; 0 when it
    /// gave none.
    static unsigned warnedConnections(ServerProcess& server) {
        const std::regex warning("leaves room for only ([0-9]+) connections; raise it");
        std::smatch match;
        for (int i = 0; i < 500; ++i) {
            std::string errors = server.errorsSoFar();
            if (std::regex_search(errors, match, warning)) return static_cast<unsigned>(std::stoul(match[1]));
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    TestDatabase database_{GetParam()};
};
ON_BOTH_BACKENDS(OpenFileLimitTest);

TEST_P(OpenFileLimitTest, TooFewForSixteenConnectionsRefusesToStartAndSaysHowToRaiseIt) {
    ServerProcess server(database_.arguments(), {}, 40);
    EXPECT_TRUE(server.url().empty()) << "it did not listen";
    std::string errors = server.stopAndReadErrors();
    EXPECT_EQ(server.exitStatus(), 1);
    EXPECT_NE(errors.find("the open-file limit of 40 leaves room for"), std::string::npos) << errors;
    EXPECT_NE(errors.find("at least 16"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ulimit -n, or LimitNOFILE="), std::string::npos) << errors;
}

TEST_P(OpenFileLimitTest, ALowLimitIsWarnedAboutAndEveryConnectionItAdmitsIsServed) {
    addPupil();
    ServerProcess server(database_.arguments(), {}, 64);
    ASSERT_FALSE(server.url().empty()) << server.stopAndReadErrors();
    unsigned fit = warnedConnections(server);
    ASSERT_GE(fit, fewestConnections) << server.errorsSoFar();
    std::uint16_t port = server.port();

    // All but one held open by idle clients, the last one a pupil's.
    std::vector<int> held;
    for (unsigned i = 0; i + 1 < fit; ++i) held.push_back(connectFrom("127.0.0.2", port));
    HttpClient client(10);
    Reply free = client.post(server.url() + "registerLog.php", {{"action", "checkuser"}, {"musername", "rui.novo"}});
    EXPECT_EQ(free["uOK"], "0");
    Reply login = client.post(server.url() + "newSamdVelkar.php",
                              {{"action", "dpassword"}, {"usern", "ana.silva"}, {"passw", "segredo1"}});
    EXPECT_EQ(login["onome"], "Ana Maria Silva");
    Reply report = client.post(server.url() + "appsinfophp.php",
                               {{"action", "insere"}, {"user", "ana.silva"}, {"gr", "28"}, {"app", "28"},
                                {"freq", "1"}, {"nc", "1"}, {"nt", "1"}, {"token", login["token"]},
                                {"probl", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}});
    EXPECT_EQ(report["erro"], "0");

    int past = connectFrom("127.0.0.3", port);
    EXPECT_TRUE(closedByPeer(past, 5s)) << "one past the limit is refused at once";
    for (int fd : held) EXPECT_FALSE(closedByPeer(fd, 0ms)) << "the ones within it stay";
    for (int fd : held) close(fd);
    close(past);
    std::string errors = server.stopAndReadErrors();
    EXPECT_EQ(errors.find("Too many open files"), std::string::npos) << errors;
}

}  // namespace
}  // namespace server::testing
