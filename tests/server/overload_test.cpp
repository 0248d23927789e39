// The service next to clients that hold connections without sending a
// request: the pupils who behave are still answered.
#include <thread>

#include "hostile_clients.h"
#include "server/open_files.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class OverloadTest : public ServiceTest {
protected:
    /// As the service sizes them: the open-file limit raised, and the
    /// connections that fit in it.
    HttpServerOptions httpOptions() const override {
        HttpServerOptions options = ServiceTest::httpOptions();
        options.connectionLimit = raiseLimitForConnections(options.threads, 4 + 2);
        return options;
    }

    /// Reports of one pupil from `clients` threads at once; the replies that
    /// were not "erro=0" (refused, failed or timed out).
    int reportsNotAnswered(const std::string& token, int clients, int reportsEach) {
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t) {
            threads.emplace_back([&] {
                HttpClient client(10);
                for (int i = 0; i < reportsEach; ++i) {
                    Reply reply = client.post(url("/appsinfophp.php?noCache=900"), report("ana.silva", token, 1));
                    if (reply.status != 200 || reply["erro"] != "0") ++failed;
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        return failed.load();
    }
};

TEST_F(OverloadTest, ReportsAreAnsweredBesideIdleAndSlowConnections) {
    std::string token = login("ana.silva", "segredo1");
    ASSERT_FALSE(token.empty());

    HostileClients hostile(http_->port(), {.idle = 1000, .slow = 200, .addresses = 12, .byteInterval = 1000ms});
    while (!hostile.allOpened()) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(reportsNotAnswered(token, 4, 20), 0);
}

}  // namespace
}  // namespace server::testing
