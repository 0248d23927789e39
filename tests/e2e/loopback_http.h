// The little HTTP the test stand-ins speak on loopback: a listening socket
// on a free port, one message (head and Content-Length body) read from a
// connection, and whole writes that never raise SIGPIPE.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace e2e {

struct Listener {
    int fd = -1;    ///< -1 when it could not listen
    int port = 0;
};

/// Listens on 127.0.0.1 on a port the system picks.
Listener listenOnLoopback(int backlog);

/// Accepts connections on a loopback port, on a thread of its own, and
/// hands each to `accepted` there, until it is destroyed.
class Acceptor {
public:
    explicit Acceptor(std::function<void(int connection)> accepted, int backlog = 64);
    ~Acceptor();
    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;

    /// "http://127.0.0.1:PORT/", or "" when it could not listen.
    const std::string& url() const { return url_; }

private:
    void serve();

    std::function<void(int)> accepted_;
    Listener listener_;
    std::string url_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

struct HttpMessage {
    std::string head;  ///< up to and without the blank line
    std::string body;
    std::string whole() const { return head + "\r\n\r\n" + body; }
};

/// Reads one message; nullopt when the connection ends before the head
/// does, or nothing comes for `idleMillis`. A body cut short is returned as
/// far as it came.
std::optional<HttpMessage> readHttpMessage(int connection, int idleMillis);

/// The value of a header of `head` ("" when it has none); names compare
/// without regard to case.
std::string headerOf(const std::string& head, const std::string& name);

/// Writes all of `data`; false when the other end has gone.
bool writeAll(int connection, const std::string& data);

}  // namespace e2e
