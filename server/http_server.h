// The HTTP layer on GNU libmicrohttpd: a pool of threads polling with epoll,
// a limit on connections, an idle time-out per connection, bounded memory
// per connection and a bounded request body. It reads each request whole
// and hands it to one handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "server/http_types.h"
#include "server/listen_address.h"

struct MHD_Daemon;

namespace server {

struct HttpServerOptions {
    ListenAddress address = *ListenAddress::parse("127.0.0.1:8765");
    unsigned threads = 4;
    unsigned connectionLimit = 128;
    unsigned idleTimeoutSeconds = 15;
    std::size_t maxBodyBytes = 64 * 1024;
    /// libmicrohttpd's buffer for one connection's request line, headers
    /// and reading; a request whose headers do not fit is refused.
    std::size_t connectionMemoryBytes = 64 * 1024;
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    using Log = std::function<void(std::string_view line)>;

    /// Starts listening; raises std::runtime_error when it cannot.
    HttpServer(HttpServerOptions options, Handler handler, Log log = {});
    /// Stops accepting, finishes with the connections and joins the threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url() const { return options_.address.url(port_); }

private:
    /// libmicrohttpd's callbacks, defined with its types in the source file.
    struct Callbacks;

    HttpServerOptions options_;
    Handler handler_;
    Log log_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
};

}  // namespace server
