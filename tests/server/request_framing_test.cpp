// Hostile request heads over a raw socket, as a proxy in front of the
// service would pass them on: each gets its exact status, the connection is
// closed after it, nothing else is answered on it, and the report hidden in
// it is never stored.
#include <chrono>
#include <string>

#include "hostile_clients.h"
#include "service_fixture.h"
#include "wire/form_codec.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class RequestFramingTest : public LoggedInTest {
protected:
    /// A whole report of Ana's, as its own request: what a smuggler hides
    /// in another request's body.
    std::string smuggledReport() {
        std::string body = wire::encodeForm(report("ana.silva", ana_, 1));
        return "POST /appsinfophp.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    std::string reportBody() { return wire::encodeForm(report("ana.silva", ana_, 1)); }
};
ON_BOTH_BACKENDS(RequestFramingTest);

std::string hex(std::size_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx", n);
    return text;
}

TEST_P(RequestFramingTest, HostileHeadsAreRefusedAndTheConnectionClosed) {
    const std::string inner = smuggledReport();
    const std::string body = reportBody();
    const std::string page = "POST /menuprincipal.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string script = "POST /appsinfophp.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string endOfChunks = "0\r\n\r\n";
    const std::string length = std::to_string(endOfChunks.size() + inner.size());
    struct Case {
        const char* what;
        std::string request;
        int status;
        /// libmicrohttpd 0.9.75 refuses a malformed length itself, and
        /// writes the head of that refusal twice.
        bool ownRefusal = true;
    } cases[] = {
        {"a length and chunked: the chunks end first, the report follows",
         page + "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n" + endOfChunks + inner, 400},
        {"chunked and a length, the other way round",
         page + "Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n\r\n" + endOfChunks + inner, 400},
        {"two lengths, the first of them 0",
         page + "Content-Length: 0\r\nContent-Length: " + std::to_string(inner.size()) + "\r\n\r\n" + inner, 400},
        {"two equal lengths",
         script + "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body, 400},
        {"a space before the colon of the length",
         page + "Content-Length : " + std::to_string(inner.size()) + "\r\n\r\n" + inner, 400},
        {"a tab before a colon",
         script + "Content-Length\t: " + std::to_string(body.size()) + "\r\n\r\n" + body, 400},
        {"whitespace before the first field",
         "POST /appsinfophp.php HTTP/1.1\r\n Content-Length: " + std::to_string(body.size()) +
             "\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body, 400},
        {"chunked on HTTP/1.0",
         "POST /menuprincipal.php HTTP/1.0\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" + endOfChunks +
             inner, 400},
        {"chunked twice", page + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + endOfChunks + inner,
         400},
        {"chunked before gzip", page + "Transfer-Encoding: chunked, gzip\r\n\r\n" + endOfChunks + inner, 400},
        {"two Hosts", "GET /menuprincipal.php HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n" + inner, 400},
        {"a length with a sign, the library's own refusal",
         script + "Content-Length: +" + std::to_string(body.size()) + "\r\n\r\n" + body, 400, false},
        {"an unknown coding, answered at once", page + "Transfer-Encoding: foo\r\n\r\n" + inner, 501},
        {"gzip, then chunked", page + "Transfer-Encoding: gzip, chunked\r\n\r\n" + endOfChunks + inner, 501},
        {"the report in chunks whose lines end in a bare LF",
         script + "Transfer-Encoding: chunked\r\n\r\n" + hex(body.size()) + "\n" + body + "\n0\n\n", 411},
        {"the report in well-formed chunks",
         script + "Transfer-Encoding: chunked\r\n\r\n" + hex(body.size()) + "\r\n" + body + "\r\n0\r\n\r\n", 411},
    };
    const std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = sendRaw(http_->port(), c.request, 5s);
        EXPECT_EQ(reply.status(), c.status) << reply.bytes;
        EXPECT_TRUE(reply.closed) << "closed after the refusal";
        EXPECT_NE(reply.bytes.find("\r\nConnection: close\r\n"), std::string::npos);
        if (c.ownRefusal) {
            EXPECT_EQ(reply.responses(), 1) << "nothing answered after the refusal: " << reply.bytes;
        }
    }
    EXPECT_EQ(snapshot(), before) << "no report was stored";

    // The same report on its own is a request like any other: answered, and
    // the connection kept for the next one.
    RawReply alone = sendRaw(http_->port(), inner, 500ms);
    EXPECT_EQ(alone.status(), 200);
    EXPECT_NE(alone.bytes.find("erro=0"), std::string::npos) << alone.bytes;
    EXPECT_FALSE(alone.closed);
    EXPECT_NE(snapshot(), before);
}

}  // namespace
}  // namespace server::testing
