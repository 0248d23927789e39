// The HTTP layer on GNU libmicrohttpd: a pool of threads polling with epoll,
// limits on the connections open at once (in all and per client address,
// past which a new connection is closed at once rather than left waiting),
// a deadline for each request to arrive whole, an idle time-out, bounded
// memory per connection and a bounded request body. It reads each request
// whole and hands it to one handler, which may answer later from another
// thread: the connection is suspended meanwhile and holds no thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/http/connection_watch.h"
#include "server/http/http_types.h"
#include "server/http/listen_address.h"
#include "server/http/log_throttle.h"

struct MHD_Daemon;

namespace server {

struct HttpServerOptions {
    ListenAddress address = *ListenAddress::parse("127.0.0.1:8765");
    unsigned threads = 4;
    unsigned connectionLimit = 1024;
    unsigned connectionsPerAddress = 256;
    /// Seconds a connection has to deliver its whole request, from when it
    /// opens or its previous reply went out.
    unsigned requestDeadlineSeconds = 10;
    /// Seconds of silence after which a connection is closed.
    unsigned idleTimeoutSeconds = 15;
    std::size_t maxBodyBytes = 64 * 1024;
    /// libmicrohttpd's buffer for one connection's request line, headers
    /// and reading; a request whose headers do not fit is refused.
    std::size_t connectionMemoryBytes = 64 * 1024;
};

class HttpServer {
public:
    /// Answers one request through `respond`, at once or later from any
    /// thread.
    using Handler = std::function<void(const HttpRequest&, Respond respond)>;
    using Log = std::function<void(std::string_view line)>;

    /// Starts listening; raises std::runtime_error when it cannot.
    HttpServer(HttpServerOptions options, Handler handler, Log log = {});
    /// Stops accepting, waits for the answers still to come, finishes with
    /// the connections and joins the threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url() const { return options_.address.url(port_); }
    /// Connections open now.
    std::size_t openConnections() const { return watch_.open(); }

private:
    /// libmicrohttpd's callbacks, defined with its types in the source file.
    struct Callbacks;

    void sweep(std::stop_token stop);

    HttpServerOptions options_;
    Handler handler_;
    Log log_;
    /// libmicrohttpd's own messages, of which a misbehaving client can
    /// cause one per connection.
    LogThrottle libraryLog_;
    ConnectionWatch watch_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;

    /// Requests handed to the handler and not yet answered.
    std::mutex pendingMutex_;
    std::condition_variable pendingDone_;
    std::size_t pending_ = 0;
    bool stopping_ = false;

    std::jthread sweeper_;
};

}  // namespace server
