// The request log of the real executable: one line per request, whatever
// the path holds, and never a field's value; no line longer than a reader
// reads, and no more lines a minute than a disk can take.
#include <chrono>
#include <regex>
#include <sstream>

#include "hostile_clients.h"
#include "server_process.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// A final line break adds no empty entry, so the size is the number of lines written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(RequestLogTest, EveryRequestIsOneLineWithItsValuesEscaped) {
    TempFolder data;
    ServerProcess server(data.path(), {"--log-requests"});
    ASSERT_FALSE(server.url().empty()) << "the server did not start";
    HttpClient client;
    // The path decodes to a line break followed by what looks like a second request with status
    // 200. Escaping the break and the blanks keeps it one line with one real status, 404.
    client.send("GET", server.url() + "x%0aGET%20/forjado%20200%1b[2J%c2%9b", "", {});
    client.post(server.url() + "newSamdVelkar.php",
                {{"usern", "ana.silva"}, {"passw", "segredo-secreto"}, {"action", "dpassword"}});

    // The server is stopped first, so that its standard error is complete when it is split.
    std::vector<std::string> log = lines(server.stopAndReadErrors());
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "velkaria-server: GET /x\\x0aGET\\x20/forjado\\x20200\\x1b[2J\\xc2\\x9b 404");
    EXPECT_EQ(log[1], "velkaria-server: POST /newSamdVelkar.php 200");
    for (const std::string& line : log) EXPECT_EQ(line.find("segredo"), std::string::npos);
}

TEST(RequestLogTest, ALongRequestLineIsCutAndBidirectionalControlsAreEscaped) {
    TempFolder data;
    ServerProcess server(data.path(), {"--log-requests"});
    ASSERT_FALSE(server.url().empty()) << "the server did not start";
    const std::string path = "/" + std::string(28000, '\xff');
    RawReply reply = sendRaw(server.port(), "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 500ms);
    EXPECT_EQ(reply.status(), 404);
    HttpClient client;
    client.send("GET", server.url() + "fatura%E2%80%AEfdp.exe", "", {});

    std::vector<std::string> log = lines(server.stopAndReadErrors());
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    const std::string start = "velkaria-server: GET /\\xff";
    EXPECT_EQ(log[0].compare(0, start.size(), start), 0) << log[0];
    EXPECT_LE(log[0].size(), std::string("velkaria-server: ").size() + 2048 + 64);
    std::smatch cut;
    ASSERT_TRUE(std::regex_search(log[0], cut, std::regex(" 404 \\[([0-9]+) more bytes of the request line left out\\]$")))
        << log[0];
    std::size_t shown = 0;
    for (std::size_t at = 0; (at = log[0].find("\\xff", at)) != std::string::npos; at += 4) ++shown;
    EXPECT_EQ(shown + std::stoul(cut[1]), 28000u) << "every byte is either shown or counted";
    EXPECT_EQ(log[1], "velkaria-server: GET /fatura\\xe2\\x80\\xaefdp.exe 404");
}

TEST(RequestLogTest, AtMostTwelveHundredLinesAMinuteAndThenHowManyWereLeftOut) {
    TempFolder data;
    ServerProcess server(data.path(), {"--log-requests"});
    ASSERT_FALSE(server.url().empty()) << "the server did not start";
    HttpClient client;
    for (int i = 0; i < 1300; ++i) ASSERT_EQ(client.send("GET", server.url() + "nada", "", {}).status, 404);

    std::vector<std::string> log = lines(server.stopAndReadErrors());
    ASSERT_EQ(log.size(), 1201u);
    EXPECT_EQ(log[1199], "velkaria-server: GET /nada 404");
    EXPECT_EQ(log[1200], "velkaria-server: 100 more lines of the request log were left out of the log");
}

}  // namespace
}  // namespace server::testing
