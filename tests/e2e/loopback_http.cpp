/*
 * Gives the test servers and the proxy their sockets: a listener on loopback, a thread that
 * accepts from it, and blocking reads and writes of whole messages. The accepting thread wakes at
 * short intervals to look at a stop flag, which is how destruction ends it. A message is complete
 * once the blank line and as many body bytes as Content-Length names have come; chunked bodies are
 * not decoded.
 */
#include "e2e/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace e2e {

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Listener listenOnLoopback(int backlog) {
    Listener listener;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets bind() pick a free one; getsockname() then reads back which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return listener;
    }
    listener.fd = fd;
    listener.port = ntohs(address.sin_port);
    return listener;
}

Acceptor::Acceptor(std::function<void(int connection)> accepted, int backlog)
    : accepted_(std::move(accepted)), listener_(listenOnLoopback(backlog)) {
    // Without a listener no thread starts and the URL stays empty, which is how the owner learns
    // of the failure.
    if (listener_.fd < 0) return;
    url_ = "http://127.0.0.1:" + std::to_string(listener_.port) + "/";
    thread_ = std::thread([this] { serve(); });
}

Acceptor::~Acceptor() {
    stopping_ = true;
    // Joined before the listener is closed, so serve() never polls a closed descriptor. A callback
    // in progress is waited for as well.
    if (thread_.joinable()) thread_.join();
    if (listener_.fd >= 0) ::close(listener_.fd);
}

void Acceptor::serve() {
    while (!stopping_) {
        pollfd p{listener_.fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int connection = ::accept4(listener_.fd, nullptr, nullptr, SOCK_CLOEXEC);
        // The callback takes over the descriptor and must close it. It runs on this thread, so the
        // next connection waits until it returns.
        if (connection >= 0) accepted_(connection);
    }
}

std::string headerOf(const std::string& head, const std::string& name) {
    // The leading line break ties the name to the start of a line: "Host" does not match inside
    // "X-Host", and the request or status line is never searched as a header.
    std::string lower = lowerCase(head), wanted = "\r\n" + lowerCase(name) + ":";
    auto at = lower.find(wanted);
    if (at == std::string::npos) return "";
    auto start = at + wanted.size();
    // Lowering the case keeps every position, so an offset found in the copy is valid in the
    // original, whose value keeps its case.
    auto end = head.find("\r\n", start);
    std::string value = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto first = value.find_first_not_of(' ');
    return first == std::string::npos ? "" : value.substr(first);
}

std::optional<HttpMessage> readHttpMessage(int connection, int idleMillis) {
    std::string data;
    std::size_t headEnd = std::string::npos, bodyLength = 0;
    char chunk[4096];
    while (true) {
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos)
            bodyLength = std::strtoul(headerOf(data.substr(0, headEnd), "Content-Length").c_str(), nullptr, 10);
        // The 4 is the blank line's "\r\n\r\n": a head of 50 bytes with Content-Length 10 is
        // complete at 64. A missing or unreadable length counts as 0.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd p{connection, POLLIN, 0};
        // The limit applies to each wait, not to the whole message, so a slow sender that keeps
        // sending is not cut off.
        int ready = ::poll(&p, 1, idleMillis);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = ::read(connection, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(chunk, std::size_t(n));
    }
    if (headEnd == std::string::npos) return std::nullopt;
    return HttpMessage{data.substr(0, headEnd), data.substr(headEnd + 4, bodyLength)};
}

bool writeAll(int connection, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // send() may take only part of the data, so the loop goes on from what was accepted.
        ssize_t n = ::send(connection, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace e2e
