// What the HTTP layer and the dispatch do before any script sees a request:
// paths, methods, body types, malformed and oversized bodies, the page.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service_fixture.h"

namespace server::testing {
namespace {

// Checks the outermost layer of the service: which requests are turned away by status alone, how
// replies are labelled and how the listening socket behaves. The HttpTest cases go through the
// service fixture, and some compare snapshot() before and after to show that refused requests
// changed nothing. The HttpServerTest cases put a trivial handler behind a bare HttpServer. A
// status of 200 does not mean that a login succeeded, since a refused one has it too with an empty
// `onome`, so the login tests read the variables as well.
const std::string formType = "Content-Type: application/x-www-form-urlencoded; charset=UTF-8";

struct HttpCase {
    const char* what;
    std::string method;
    std::string path;
    std::vector<std::string> headers;
    std::string body;
    long status;
    // Reply::allow is also empty when the header is absent, so a case that leaves this out asserts
    // that no Allow header was sent.
    std::string allow = "";
};

class HttpTest : public ServiceTest {};
ON_BOTH_BACKENDS(HttpTest);

TEST_P(HttpTest, RequestsOutsideTheScriptsGetHttpErrors) {
    const std::string login = "usern=ana.silva&passw=segredo1&action=dpassword";
    const HttpCase cases[] = {
        {"unknown script", "POST", "/nada.php", {formType}, login, 404},
        {"script name in another case", "POST", "/NEWSAMDVELKAR.PHP", {formType}, login, 404},
        {"path below a script", "POST", "/newSamdVelkar.php/x", {formType}, login, 404},
        {"GET on the login", "GET", "/newSamdVelkar.php", {}, "", 405, "POST"},
        {"GET on the re-login", "GET", "/gera_exames.php", {}, "", 405, "POST"},
        {"GET on the reports", "GET", "/appsinfophp.php?action=devolveD", {}, "", 405, "POST"},
        {"GET on the registration", "GET", "/registerLog.php", {}, "", 405, "POST"},
        {"PUT on the login", "PUT", "/newSamdVelkar.php", {formType}, login, 405, "POST"},
        {"DELETE on the reports", "DELETE", "/appsinfophp.php", {}, "", 405, "POST"},
        {"POST on the page", "POST", "/menuprincipal.php", {formType}, login, 405, "GET, HEAD"},
        {"no content type", "POST", "/newSamdVelkar.php", {"Content-Type:"}, login, 415},
        {"plain text", "POST", "/newSamdVelkar.php", {"Content-Type: text/plain"}, login, 415},
        {"JSON", "POST", "/appsinfophp.php", {"Content-Type: application/json"}, "{}", 415},
        {"multipart", "POST", "/registerLog.php", {"Content-Type: multipart/form-data; boundary=x"}, "", 415},
        {"form in Latin-1", "POST", "/newSamdVelkar.php",
         {"Content-Type: application/x-www-form-urlencoded; charset=ISO-8859-1"}, login, 415},
        {"bad percent escape", "POST", "/newSamdVelkar.php", {formType}, "usern=%zz&action=dpassword", 400},
        {"pair without =", "POST", "/newSamdVelkar.php", {formType}, "usern&action=dpassword", 400},
        {"empty name", "POST", "/gera_exames.php", {formType}, "=x&action=devolvePass", 400},
        {"invalid UTF-8", "POST", "/registerLog.php", {formType}, "action=checkuser&musername=ana%FF", 400},
        {"NUL in a value", "POST", "/registerLog.php", {formType}, "action=checkuser&musername=ana%00xx", 400},
        {"declared body over 64 KiB", "POST", "/appsinfophp.php", {formType}, std::string(64 * 1024 + 1, 'a'), 413},
        {"chunked body over 64 KiB, refused before it is read", "POST", "/appsinfophp.php",
         {formType, "Transfer-Encoding: chunked"}, std::string(200 * 1024, 'a'), 411},
    };
    std::string before = snapshot();
    for (const HttpCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = client_.send(c.method, url(c.path), c.body, c.headers);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.allow, c.allow);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(HttpTest, RepliesAreFormEncodedPlainTextThatIsNotCached) {
    Reply reply = post("newSamdVelkar.php", {{"usern", "ana.silva"}, {"passw", "segredo1"}, {"action", "dpassword"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain; charset=utf-8");
    // Set only when the body arrived as text/plain and could be decoded as a form.
    ASSERT_TRUE(reply.variables);
    EXPECT_EQ(reply["onome"], "Ana Maria Silva");

    Reply raw = client_.send("POST", url("/newSamdVelkar.php"), "usern=ana.silva&passw=segredo1&action=dpassword",
                             {"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(raw["onome"], "Ana Maria Silva") << "a form without a charset is UTF-8";
}

TEST_P(HttpTest, ABodyOfExactlyTheLimitIsReadAndRefusedByItsScript) {
    std::string body = "action=dpassword&passw=x&usern=";
    // The prefix is 31 bytes long, so 65505 letters fill the body up to exactly 65536, one byte
    // less than the size that gets 413 above.
    body += std::string(64 * 1024 - body.size(), 'a');
    std::string before = snapshot();
    Reply reply = client_.send("POST", url("/newSamdVelkar.php"), body, {formType});
    EXPECT_EQ(reply.status, 200);
    // An empty `onome` differs from "<missing>", so this shows that the login script itself
    // answered.
    EXPECT_EQ(reply["onome"], "");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(HttpTest, TheQueryStringIsNeverReadAsFields) {
    // The credentials are valid but stand in the query, and the body is empty; the script is
    // reached and finds no fields to log in with.
    Reply reply = client_.send("POST", url("/newSamdVelkar.php?usern=ana.silva&passw=segredo1&action=dpassword"),
                               "", {formType});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply["onome"], "");

    // A query does not get in the way either: the path still finds its script and the fields still
    // come from the body.
    Reply withNoCache = client_.send("POST", url("/newSamdVelkar.php?noCache=8999100"),
                                     "usern=ana.silva&passw=segredo1&action=dpassword", {formType});
    EXPECT_EQ(withNoCache["onome"], "Ana Maria Silva");
}

TEST_P(HttpTest, TheMainMenuPageIsPortugueseHtml) {
    // The bare root and a path with a query must lead to the same page as the plain path.
    for (const char* path : {"/menuprincipal.php", "/menuprincipal.php?x=1", "/"}) {
        SCOPED_TRACE(path);
        Reply reply = client_.send("GET", url(path), "", {});
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
        EXPECT_NE(reply.body.find("lang=\"pt-PT\""), std::string::npos);
        EXPECT_NE(reply.body.find("versão local da plataforma"), std::string::npos);
    }
    Reply head = client_.send("HEAD", url("/menuprincipal.php"), "", {});
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
}

TEST(HttpServerTest, ClosesAConnectionThatStaysIdle) {
    HttpServerOptions options;
    // Port 0 lets the kernel pick a free port; http.port() then tells which one it was.
    options.address = *ListenAddress::parse("127.0.0.1:0");
    options.idleTimeoutSeconds = 1;
    HttpServer http(options, [](const HttpRequest&, Respond respond) { respond(HttpResponse{}); });

    // A raw socket, because HttpClient sends only complete requests.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(http.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The blank line that would end the headers is left out, so the server keeps waiting for the
    // rest of the request.
    const char partial[] = "POST /gera_exames.php HTTP/1.1\r\nHost: x\r\n";
    // The minus 1 keeps the string's terminating NUL off the wire.
    ASSERT_GT(write(fd, partial, sizeof partial - 1), 0);
    // Far longer than the idle time-out of 1 second. If the server never closed the connection,
    // read() would give -1 after 10 seconds instead of hanging the test.
    timeval wait{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[256];
    // Zero means end of stream: a reply would give a positive count, and a reset or the time-out
    // -1.
    EXPECT_EQ(read(fd, buffer, sizeof buffer), 0) << "closed by the server, with no reply";
    close(fd);
}

TEST(HttpServerTest, RefusesAnAddressItCannotListenOn) {
    HttpServerOptions options;
    options.address = *ListenAddress::parse("127.0.0.1:0");
    HttpServer first(options, [](const HttpRequest&, Respond respond) { respond(HttpResponse{}); });
    // `first` lives to the end of the test and so still holds this port when the second server
    // asks for it.
    options.address = *ListenAddress::parse("127.0.0.1:" + std::to_string(first.port()));
    // The failure must come out of the constructor, so a server that exists is known to be
    // listening.
    EXPECT_THROW(HttpServer(options, [](const HttpRequest&, Respond respond) { respond(HttpResponse{}); }), std::runtime_error);
}

TEST(ListenAddressTest, ReadsAddressesAndPorts) {
    // `loopback` is compared only for valid addresses. Host names are not accepted, 65536 is one
    // above the highest port, and an IPv6 address needs its brackets to set it apart from the
    // port.
    struct Case {
        const char* text;
        bool valid;
        bool loopback;
    } cases[] = {
        {"127.0.0.1:8765", true, true}, {"127.1.2.3:0", true, true},   {"[::1]:8765", true, true},
        {"0.0.0.0:80", true, false},    {"192.168.1.9:80", true, false}, {"localhost:8765", false, false},
        {"127.0.0.1", false, false},    {"127.0.0.1:65536", false, false}, {"127.0.0.1:-1", false, false},
        {"::1:8765", false, false},     {"[::1]:", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto address = ListenAddress::parse(c.text);
        // ASSERT ends the test on a mismatch, so a wrongly parsed address is not looked into any
        // further.
        ASSERT_EQ(address.has_value(), c.valid);
        if (address) {
            EXPECT_EQ(address->isLoopback(), c.loopback);
        }
    }
    // The URL takes the port passed in and not the 0 that was parsed, so a server on a
    // kernel-chosen port can print its real address.
    EXPECT_EQ(ListenAddress::parse("[::1]:0")->url(4321), "http://[::1]:4321/");
}

}  // namespace
}  // namespace server::testing
