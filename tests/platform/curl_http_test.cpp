// CurlHttp against a real HTTP server on loopback.
#include "platform/curl_http.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "wire/form_codec.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Both the body sent for /reply and, decoded, the expected value in the test, so the two sides
// cannot drift apart when the text changes.
const std::string serviceReply = "onome=Ana+Silva&aescola=EB+Lisboa&codEscola=12&cturma=5A";

/// A small server with one behaviour per path; it remembers the last body
/// and content type it was sent.
class TestServer {
public:
    // Port 0 lets the kernel pick a free port, so parallel runs do not collide. The address option
    // takes the place of the port argument, and the port really bound is asked back from the
    // daemon for url().
    TestServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        // One thread per connection matters for /slow, whose handler sleeps: on a single thread
        // two such requests would run one after the other and mostAtOnce() would stay at 1.
        daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION,
                                   0, nullptr, nullptr, &TestServer::handle, this,
                                   MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED,
                                   &TestServer::completed, nullptr, MHD_OPTION_END);
        if (daemon_) port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    // Stopping the daemon ends its threads. It happens in the destructor's body, before the mutex
    // and strings those threads use are destroyed.
    ~TestServer() {
        if (daemon_) MHD_stop_daemon(daemon_);
    }

    bool running() const { return daemon_ != nullptr; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string lastBody() {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }
    std::string lastContentType() {
        std::lock_guard lock(mutex_);
        return lastContentType_;
    }
    int replyHits() {
        std::lock_guard lock(mutex_);
        return replyHits_;
    }
    int mostAtOnce() const { return mostAtOnce_; }

private:
    // The library calls this several times for one request. The first call finds no state and
    // allocates the body string, later calls each bring a piece of the upload, and a call with no
    // bytes left means the body is whole and can be answered.
    static MHD_Result handle(void* self, MHD_Connection* connection, const char* url,
                             const char* method, const char*, const char* uploadData,
                             size_t* uploadSize, void** state) {
        auto* body = static_cast<std::string*>(*state);
        if (!body) {
            *state = new std::string;
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            // Setting the size to zero afterwards tells the library that the whole piece was
            // consumed; otherwise it would offer the same bytes again.
            body->append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        return static_cast<TestServer*>(self)->answer(connection, url, method, *body);
    }

    // Runs when a request ends, also when the client went away early, which makes it the one place
    // that frees the body string. Deleting a null state does nothing.
    static void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        delete static_cast<std::string*>(*state);
        *state = nullptr;
    }

    MHD_Result answer(MHD_Connection* connection, const std::string& path,
                      const std::string& method, const std::string& body) {
        {
            // The lock covers the recording only and is released before the reply is chosen. Held
            // during the sleep of /slow, it would keep two requests from overlapping.
            std::lock_guard lock(mutex_);
            lastBody_ = body;
            const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                           MHD_HTTP_HEADER_CONTENT_TYPE);
            // The lookup gives null when the header was not sent, and a std::string must not be
            // assigned from null.
            lastContentType_ = type ? type : "";
            if (path == "/reply") ++replyHits_;
        }
        unsigned status = MHD_HTTP_OK;
        std::string reply = "ok=1";
        // This comes before the paths are compared, so a request with another method gets 405 on
        // each of them, although its body and content type have already been recorded.
        if (method != "POST") {
            status = MHD_HTTP_METHOD_NOT_ALLOWED;
        } else if (path == "/reply") {
            reply = serviceReply;
        } else if (path == "/empty") {
            reply = "";
        } else if (path == "/html") {
            reply = "<html><body>Erro interno</body></html>";
        } else if (path == "/404") {
            status = MHD_HTTP_NOT_FOUND;
        } else if (path == "/500") {
            status = MHD_HTTP_INTERNAL_SERVER_ERROR;
        } else if (path == "/redirect") {
            status = MHD_HTTP_FOUND;
        } else if (path == "/huge") {
            // 2 << 20 is 2,097,152, so with "a=" in front the body has 2,097,154 bytes. It is sent
            // with its length, unlike /huge-chunked.
            reply = "a=" + std::string(2 << 20, 'x');
        } else if (path == "/slow") {
            int now = ++atOnce_;
            // Raises the maximum without a lock. A failed exchange reloads seen, so the loop tries
            // again only while now is still higher. With now 2 and seen 1 it stores 2; if another
            // thread has stored 2 meanwhile, it stops.
            for (int seen = mostAtOnce_; now > seen && !mostAtOnce_.compare_exchange_weak(seen, now);) {
            }
            // Keeps the request open long enough for a second one to arrive and be counted beside
            // it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            --atOnce_;
        }
        // The bytes are copied because reply is a local string that is gone by the time the
        // library sends them.
        MHD_Response* response =
            path == "/huge-chunked"
                ? chunkedResponse(2 << 20)
                : MHD_create_response_from_buffer(reply.size(), reply.data(),
                                                  MHD_RESPMEM_MUST_COPY);
        // The target is a path that would answer 200 and count a hit, so a client that followed
        // the redirect would show up in replyHits().
        if (path == "/redirect") MHD_add_response_header(response, "Location", "/reply");
        MHD_Result result = MHD_queue_response(connection, status, response);
        // Gives up this function's reference only; the queued response holds its own until it has
        // been sent.
        MHD_destroy_response(response);
        return result;
    }

    /// A reply of `total` bytes sent without a length, so that the client
    /// cannot refuse it up front and has to count what arrives.
    static MHD_Response* chunkedResponse(std::size_t total) {
        // The count of bytes left lives on the heap because the library goes on calling produce
        // after this function has returned. The release callback frees it together with the
        // response.
        auto* left = new std::size_t(total);
        auto produce = [](void* state, uint64_t position, char* buffer, size_t max) -> ssize_t {
            auto* remaining = static_cast<std::size_t*>(state);
            if (*remaining == 0) return MHD_CONTENT_READER_END_OF_STREAM;
            // Never more than the buffer holds or than is left. With blocks of 64 KiB, 2 MiB takes
            // at least 32 calls before the count reaches zero and the stream ends.
            std::size_t count = std::min(*remaining, max);
            std::fill_n(buffer, count, 'x');
            // Overwrites the first two bytes, so the body is a proper form field of unchanged
            // length and its size is the only ground for refusing it.
            if (position == 0 && count >= 2) std::copy_n("a=", 2, buffer);
            *remaining -= count;
            return static_cast<ssize_t>(count);
        };
        auto release = [](void* state) { delete static_cast<std::size_t*>(state); };
        return MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 64 * 1024, produce, left,
                                                 release);
    }

    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::string lastBody_;
    std::string lastContentType_;
    int replyHits_ = 0;
    // These two are atomic because the connection threads change them outside the mutex, while the
    // test reads the maximum from its own thread.
    std::atomic<int> atOnce_{0};
    std::atomic<int> mostAtOnce_{0};
};

/// What happened to one request.
struct Outcome {
    int replies = 0;
    int errors = 0;
    FormFields variables;

    Http::ReplyHandler onReply() {
        // The handlers keep a pointer to this object, so an Outcome must stay where it is until
        // its request has ended or the client is destroyed.
        return [this](const FormFields& received) {
            ++replies;
            variables = received;
        };
    }
    Http::ErrorHandler onError() {
        return [this] { ++errors; };
    }
};

/// Drives the client as the main loop does, for at most ten seconds.
bool runUntilDone(CurlHttp& http) {
    // The limit turns a request that never ends into a failed assertion instead of a test run that
    // hangs.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (http.inFlight() && Clock::now() < deadline) {
        // The wait is kept short so that the deadline is looked at often, even when nothing
        // arrives. Handlers run in the poll that follows, on the test's own thread.
        http.waitForActivity(50);
        http.poll();
    }
    return !http.inFlight();
}

/// A loopback port on which nothing listens.
std::uint16_t closedPort() {
    // The kernel assigns a free port to the bound socket, which is closed without ever listening.
    // A connection to that number is then refused at once, unless another process takes the port
    // in between.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class CurlHttpTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test posts to a server that has no port.
    void SetUp() override { ASSERT_TRUE(server_.running()); }
    TestServer server_;
};

TEST_F(CurlHttpTest, A200ReplyIsDecodedIntoVariables) {
    CurlHttp http;
    Outcome outcome;
    http.post(server_.url("/reply"), {{"login", "ana"}}, outcome.onReply(), outcome.onError());
    EXPECT_TRUE(http.inFlight());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.variables, wire::decodeForm(serviceReply).value());
}

TEST_F(CurlHttpTest, AnEmpty200BodyIsAReplyWithoutVariables) {
    CurlHttp http;
    Outcome outcome;
    http.post(server_.url("/empty"), {}, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_TRUE(outcome.variables.empty());
}

TEST_F(CurlHttpTest, TheServerReceivesTheFieldsFormEncoded) {
    CurlHttp http;
    Outcome outcome;
    // The values hold what an encoder can get wrong: letters outside ASCII, and the characters & =
    // + %, which have a meaning of their own in form encoding.
    FormFields fields{{"nome", "João Conceição"}, {"senha", "a&b=c+d%"}, {"turma", "5ºA"}};
    http.post(server_.url("/echo"), fields, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_EQ(server_.lastBody(), wire::encodeForm(fields));
    EXPECT_EQ(server_.lastContentType(), "application/x-www-form-urlencoded; charset=UTF-8");
}

TEST_F(CurlHttpTest, FailedStatusesRedirectsAndOversizedRepliesAreTransportErrors) {
    // /404, /500 and /redirect carry the decodable body "ok=1", so the status alone must make them
    // errors. The two large ones answer 200 and must fail by size, one with its length announced
    // and one without.
    for (const char* path : {"/404", "/500", "/redirect", "/huge", "/huge-chunked"}) {
        CurlHttp http;
        Outcome outcome;
        http.post(server_.url(path), {}, outcome.onReply(), outcome.onError());
        ASSERT_TRUE(runUntilDone(http)) << path;
        EXPECT_EQ(outcome.errors, 1) << path;
        EXPECT_EQ(outcome.replies, 0) << path;
    }
    EXPECT_EQ(server_.replyHits(), 0);  // the redirect was not followed
}

TEST_F(CurlHttpTest, AnUndecodable200BodyRunsNeitherHandler) {
    CurlHttp http;
    Outcome outcome;
    http.post(server_.url("/html"), {}, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.replies + outcome.errors, 0);

    // Only a caller that asks is told that the request has ended.
    int unreadable = 0;
    // Both requests share one counter, so a total of 1 shows that the third handler ran for the
    // unreadable body and not for the decoded one.
    http.post(server_.url("/html"), {}, outcome.onReply(), outcome.onError(), [&] { ++unreadable; });
    http.post(server_.url("/reply"), {}, outcome.onReply(), outcome.onError(), [&] { ++unreadable; });
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(unreadable, 1);
    EXPECT_EQ(outcome.replies, 1);
}

TEST_F(CurlHttpTest, ARefusedConnectionIsATransportError) {
    CurlHttp http;
    Outcome outcome;
    http.post("http://127.0.0.1:" + std::to_string(closedPort()) + "/", {}, outcome.onReply(),
              outcome.onError());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.errors, 1);
}

TEST_F(CurlHttpTest, AnAddressThatCannotBeUsedFailsFromPollNotFromPost) {
    CurlHttp http;
    Outcome outcome;
    // No handler may run inside post(), so a caller can finish its own bookkeeping first. The
    // error count is still 0 here and becomes 1 once the client is polled.
    http.post("ftp://127.0.0.1/", {}, outcome.onReply(), outcome.onError());
    EXPECT_EQ(outcome.errors, 0);
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(outcome.errors, 1);
}

TEST_F(CurlHttpTest, AServerThatNeverAnswersTimesOut) {
    // A listening socket that nobody accepts from: the connection is made by
    // the kernel, the request is sent, and no answer ever comes.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    // The argument shortens the time-out to about a second, well inside the ten seconds that
    // runUntilDone() allows.
    CurlHttp http(1);
    Outcome outcome;
    auto start = Clock::now();
    http.post("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", {},
              outcome.onReply(), outcome.onError());
    // The result is kept rather than asserted here, because a failing ASSERT leaves the function
    // and the listener would stay open.
    bool done = runUntilDone(http);
    auto waited = Clock::now() - start;
    close(listener);

    ASSERT_TRUE(done);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_GE(waited, std::chrono::milliseconds(900));  // it was the time-out, not another fault
}

TEST_F(CurlHttpTest, TwoRequestsRunAtOnceAndBothComplete) {
    CurlHttp http;
    Outcome first, second;
    http.post(server_.url("/slow"), {{"n", "1"}}, first.onReply(), first.onError());
    http.post(server_.url("/slow"), {{"n", "2"}}, second.onReply(), second.onError());
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(first.replies, 1);
    EXPECT_EQ(second.replies, 1);
    // Two completed replies alone would also fit requests made in turn; the server's own count
    // proves that they overlapped.
    EXPECT_EQ(server_.mostAtOnce(), 2);
}

TEST_F(CurlHttpTest, AHandlerMayPostAgain) {
    CurlHttp http;
    Outcome second;
    int firstReplies = 0;
    http.post(
        server_.url("/reply"), {},
        [&](const FormFields&) {
            ++firstReplies;
            // Posts from inside poll(). The new request must count as in flight by the time poll()
            // returns, or the loop would stop with second still at zero.
            http.post(server_.url("/reply"), {}, second.onReply(), second.onError());
        },
        [] {});
    ASSERT_TRUE(runUntilDone(http));
    EXPECT_EQ(firstReplies, 1);
    EXPECT_EQ(second.replies, 1);
}

TEST_F(CurlHttpTest, DestroyingTheClientWithRequestsInFlightRunsNoHandler) {
    Outcome outcome;
    {
        CurlHttp http;
        http.post(server_.url("/slow"), {}, outcome.onReply(), outcome.onError());
        // One poll gets the request going, and the server holds a started one for 300 ms, so the
        // client is destroyed before a reply can come. outcome is declared outside the block so
        // that it outlives the client.
        http.poll();
    }
    EXPECT_EQ(outcome.replies + outcome.errors, 0);
}

}  // namespace
}  // namespace platform
