// The head's rules as a table: every shape by which a proxy in front and
// the service could read a request's end differently, and the heads that
// pass.
#include <gtest/gtest.h>

#include <vector>

#include "server/http/request_head.h"

namespace server {
namespace {

TEST(RequestHeadTest, FramingThatCouldBeReadTwoWaysIsRefused) {
    struct Case {
        const char* what;
        const char* version;
        std::vector<HeadField> fields;
        int status;  ///< 0: served
    } cases[] = {
        {"a plain GET", "HTTP/1.1", {{"Host", "127.0.0.1"}}, 0},
        {"a form with its length", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "12"}}, 0},
        {"a length of zero, spaces around it", "HTTP/1.1", {{"Host", "x"}, {"content-length", " 0 "}}, 0},
        {"names of every token character", "HTTP/1.1", {{"Host", "x"}, {"X-a_b.c!#$%&'*+^`|~9", "v"}}, 0},
        {"HTTP/1.0 with a length", "HTTP/1.0", {{"Content-Length", "3"}}, 0},
        {"a Host on HTTP/1.0 and none at all are the Host rule's", "HTTP/1.0", {}, 0},

        {"two Hosts", "HTTP/1.1", {{"Host", "127.0.0.1"}, {"Host", "evil.example"}}, 400},
        {"two Hosts of the same name", "HTTP/1.1", {{"Host", "x"}, {"HOST", "x"}}, 400},
        {"two different lengths", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "0"}, {"Content-Length", "40"}}, 400},
        {"two equal lengths", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "4"}, {"content-length", "4"}}, 400},
        {"a length that is a list", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "4, 4"}}, 400},
        {"a length with a sign", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "+4"}}, 400},
        {"an empty length", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", ""}}, 400},
        {"a space before the colon", "HTTP/1.1", {{"Host", "x"}, {"Content-Length ", "4"}}, 400},
        {"a tab before the colon", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding\t", "chunked"}}, 400},
        {"whitespace before the first field", "HTTP/1.1", {{" Host", "x"}}, 400},
        {"an empty name", "HTTP/1.1", {{"Host", "x"}, {"", "x"}}, 400},
        {"a name with a slash", "HTTP/1.1", {{"Host", "x"}, {"X/Y", "x"}}, 400},
        {"a name beyond ASCII", "HTTP/1.1", {{"Host", "x"}, {"Cabe\xc3\xa7" "a", "x"}}, 400},

        {"a length and chunked", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}}, 400},
        {"chunked and a length", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked"}, {"Content-Length", "5"}}, 400},
        {"a length and an unknown coding", "HTTP/1.1", {{"Host", "x"}, {"Content-Length", "5"}, {"Transfer-Encoding", "foo"}}, 400},
        {"chunked on HTTP/1.0", "HTTP/1.0", {{"Host", "x"}, {"Transfer-Encoding", "chunked"}}, 400},
        {"chunked twice in one field", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked, chunked"}}, 400},
        {"chunked twice in two fields", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked"}, {"Transfer-Encoding", "Chunked"}}, 400},
        {"chunked before another coding", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked, gzip"}}, 400},
        {"an empty coding", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", " , "}}, 400},
        {"an unknown coding", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "foo"}}, 501},
        {"a known coding alone", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "gzip"}}, 501},
        {"gzip, then chunked", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "gzip, chunked"}}, 501},
        {"chunked with a parameter", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked;q=1"}}, 501},
        {"chunked alone", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked"}}, 411},
        {"chunked in capitals, empty items around it", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", ", CHUNKED ,"}}, 411},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto refusal = headRefusal(c.version, c.fields);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status);
        if (refusal) {
            EXPECT_FALSE(refusal->reason.empty());
        }
    }
}

}  // namespace
}  // namespace server
