// The request log of the real executable: one line per request, whatever
// the path holds, and never a field's value.
#include <sstream>

#include "server_process.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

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

}  // namespace
}  // namespace server::testing
