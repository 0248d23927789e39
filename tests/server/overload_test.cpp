// The service next to clients that hold connections without delivering a
// request: the pupils who behave are still answered, connections past the
// limits are refused at once, and a request has a deadline to arrive whole.
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "hostile_clients.h"
#include "server/http/open_files.h"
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
        options.connectionLimit = roomForConnections(options.threads, descriptorsKept(database_->choice(), 6)).connections;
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
ON_BOTH_BACKENDS(OverloadTest);

TEST_P(OverloadTest, ReportsAreAnsweredBesideIdleAndSlowConnections) {
    constexpr int idle = 1000;
    constexpr int slow = 200;
    // Both ends of every connection live in this process.
    if (http_->openConnections() + raiseOpenFileLimit() < 2 * (idle + slow) + 200) {
        GTEST_SKIP() << "the open-file limit is too low for this many connections";
    }
    std::string token = login("ana.silva", "segredo1");
    ASSERT_FALSE(token.empty());

    // The slow clients finish no request in the test's time; a short
    // deadline drops them, and they come back, while the reports go on.
    HostileClients hostile(http_->port(), {.idle = idle, .slow = slow, .addresses = 12, .byteInterval = 1000ms});
    while (!hostile.allOpened()) std::this_thread::sleep_for(10ms);
    while (http_->openConnections() < idle + slow) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(reportsNotAnswered(token, 4, 25), 0);
}

/// The HTTP layer alone, answering every request with 200.
HttpServer plainServer(HttpServerOptions options) {
    options.address = *ListenAddress::parse("127.0.0.1:0");
    return HttpServer(options, [](const HttpRequest&, Respond respond) { respond(HttpResponse{}); });
}

void waitForConnections(const HttpServer& server, std::size_t count) {
    for (int i = 0; i < 500 && server.openConnections() < count; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_GE(server.openConnections(), count);
}

TEST(ConnectionLimitTest, AConnectionPastALimitIsClosedAtOnce) {
    struct Case {
        const char* what;
        unsigned total;
        unsigned perAddress;
        std::vector<const char*> open;  ///< kept open, in this order
        const char* next;               ///< the one past a limit
        bool realClientAnswered;        ///< a request from 127.0.0.1 then
    } cases[] = {
        {"one address at its limit", 20, 3, {"127.0.0.2", "127.0.0.2", "127.0.0.2"}, "127.0.0.2", true},
        {"all connections in use", 4, 10, {"127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.3"}, "127.0.0.4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpServerOptions options;
        options.connectionLimit = c.total;
        options.connectionsPerAddress = c.perAddress;
        HttpServer server(plainServer(options));
        std::vector<int> held;
        for (const char* source : c.open) {
            held.push_back(connectFrom(source, server.port()));
            waitForConnections(server, held.size());
        }
        int next = connectFrom(c.next, server.port());
        EXPECT_TRUE(closedByPeer(next, 5s)) << "refused, not left waiting";
        int other = connectFrom("127.0.0.9", server.port());
        EXPECT_EQ(closedByPeer(other, 300ms), !c.realClientAnswered);

        HttpClient client(5);
        EXPECT_EQ(client.send("GET", "http://127.0.0.1:" + std::to_string(server.port()) + "/", "", {}).status,
                  c.realClientAnswered ? 200 : 0);
        for (int fd : held) EXPECT_FALSE(closedByPeer(fd, 0ms)) << "the connections within the limits stay";
        for (int fd : held) close(fd);
        close(next);
        close(other);
    }
}

TEST(ConnectionLimitTest, ARequestThatDoesNotArriveWholeInTimeIsCutOff) {
    HttpServerOptions options;
    options.requestDeadlineSeconds = 1;
    options.idleTimeoutSeconds = 60;
    HttpServer server(plainServer(options));
    const std::string request = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40\r\n\r\n" + std::string(40, 'a');
    struct Case {
        const char* what;
        std::size_t sentAtOnce;  ///< bytes sent before the trickle
    } cases[] = {
        {"nothing ever sent", 0},
        {"the headers a byte at a time", 1},
        {"the body a byte at a time", request.size() - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = connectFrom("127.0.0.2", server.port());
        ASSERT_EQ(send(fd, request.data(), c.sentAtOnce, MSG_NOSIGNAL), static_cast<ssize_t>(c.sentAtOnce));
        bool cutOff = false;
        // A byte every 100 ms would take the whole request seconds more.
        for (std::size_t sent = c.sentAtOnce; sent < request.size() && !cutOff; ++sent) {
            if (c.sentAtOnce > 0) send(fd, request.data() + sent, 1, MSG_NOSIGNAL);
            cutOff = closedByPeer(fd, 100ms);
        }
        EXPECT_TRUE(cutOff);
        close(fd);
    }

    // A client that sends each request whole keeps its connection for the
    // next one: the deadline starts again after every reply.
    int fd = connectFrom("127.0.0.2", server.port());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        char reply[512] = {};
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ASSERT_GT(recv(fd, reply, sizeof reply - 1, 0), 0);
        EXPECT_EQ(std::string(reply).rfind("HTTP/1.1 200", 0), 0u);
        std::this_thread::sleep_for(400ms);
    }
    close(fd);
}

}  // namespace
}  // namespace server::testing
