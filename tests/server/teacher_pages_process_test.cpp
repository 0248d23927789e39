// The teachers' pages of the real executable behind a TLS proxy
// (--public-url https://...): the public name is one of the service's, the
// cookie is Secure, and the request log holds no password, session id or
// pupil's name.
#include <sstream>

#include "server/admin/admin_cli.h"
#include "server_process.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// Runs the real server over a folder prepared by the admin commands and sends it the headers a TLS
// proxy would forward. The session id cut from the login's cookie opens the class list, the first
// link there leads to the pupil's page, and by then the password, the session id and a pupil's
// name have all passed through the server. Its log is read after it has stopped, and must hold the
// requests but none of these three.
TEST(TeacherPagesProcessTest, BehindATlsProxyThePublicNameServesThePagesAndNothingPrivateIsLogged) {
    TempFolder data;
    {
        std::ostringstream out, err;
        std::istringstream password("senha-do-professor\n");
        // The admin command reads the password from this stream in place of the keyboard; the line
        // break ends it.
        AdminEnvironment admin{out, err, password, HashLimits::minimal(), {}};
        admin.data = data.path();
        std::string folder = data.path().string();
        ASSERT_EQ(runAdmin({"--data", folder, "seed-demo"}, admin), 0) << err.str();
        ASSERT_EQ(runAdmin({"--data", folder, "set-teacher-password", "velkri"}, admin), 0) << err.str();
    }
    ServerProcess server(data.path(), {"--public-url", "https://plataforma.escola.pt", "--log-requests"});
    ASSERT_FALSE(server.url().empty()) << "the server did not start";
    const std::vector<std::string> proxied = {"Host: plataforma.escola.pt", "Origin: https://plataforma.escola.pt",
                                              "Content-Type: application/x-www-form-urlencoded"};
    HttpClient client;
    // The status 421 says that the request reached a server that does not answer for that host.
    EXPECT_EQ(client.send("GET", server.url() + "professor", "", {"Host: outra.escola.pt"}).status, 421);
    Reply login = client.send("POST", server.url() + "professor",
                              "codigo=velkri&palavra-chave=senha-do-professor", proxied);
    ASSERT_EQ(login.status, 303);
    ASSERT_EQ(login.cookies.size(), 2u) << "the session's and the device's";
    std::string cookie = login.cookies.front();
    for (const std::string& each : login.cookies) EXPECT_NE(each.find("; Secure"), std::string::npos) << each;
    // Skips the 7 characters of "sessao=" and takes the 32 of the id, which relies on the
    // session's cookie being the first one set.
    std::string session = cookie.substr(7, 32);

    std::vector<std::string> withSession = proxied;
    withSession.push_back("Cookie: sessao=" + session);
    Reply classes = client.send("GET", server.url() + "professor/turmas", "", withSession);
    EXPECT_EQ(classes.status, 200);
    EXPECT_NE(classes.body.find("As minhas turmas"), std::string::npos);
    // The 6 characters skipped are those of href=", so the link starts at its slash and runs to
    // the closing quote.
    auto link = classes.body.find("href=\"/professor/turmas/") + 6;  // the first class: 5A, the demo pupil's
    std::string firstClass = classes.body.substr(link, classes.body.find('"', link) - link);
    // The server's address already ends in a slash, so the link's own is dropped.
    Reply page = client.send("GET", server.url() + firstClass.substr(1), "", withSession);
    EXPECT_NE(page.body.find("Aluno de Demonstração"), std::string::npos) << firstClass << " " << page.status;

    std::string log = server.stopAndReadErrors();
    EXPECT_NE(log.find("POST /professor 303"), std::string::npos) << log;
    // The pupil's name is searched for by its plain ASCII beginning, which would be found even if
    // the log wrote accented letters in another way.
    for (const std::string& secret : {std::string("senha-do-professor"), session, std::string("Demonstra")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace server::testing
