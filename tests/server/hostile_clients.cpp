#include "hostile_clients.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace server::testing {

namespace {

/// What a slow client sends, a byte at a time: a report whose body never
/// arrives in full.
const std::string slowRequest =
    "POST /appsinfophp.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4000\r\n\r\n" +
    std::string(4000, 'a');

sockaddr_in loopback(const char* address, std::uint16_t port) {
    sockaddr_in socket{};
    socket.sin_family = AF_INET;
    socket.sin_port = htons(port);
    inet_pton(AF_INET, address, &socket.sin_addr);
    return socket;
}

/// A socket bound to `source` and connecting to 127.0.0.1:`port`, without
/// waiting for the connection to complete.
int openFrom(const std::string& source, std::uint16_t port, bool blocking) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return -1;
    // Port 0 fixes the source address but leaves the choice of port to the kernel.
    sockaddr_in local = loopback(source.c_str(), 0);
    sockaddr_in server = loopback("127.0.0.1", port);
    // EINPROGRESS is the normal answer of a non-blocking connect; if the attempt fails later,
    // poll() reports it in run().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Connection {
    int fd = -1;
    bool slow = false;
    std::string source;
    std::size_t sent = 0;
};

}  // namespace

int connectFrom(const char* source, std::uint16_t port) { return openFrom(source, port, true); }

bool closedByPeer(int fd, std::chrono::milliseconds wait) {
    pollfd event{fd, POLLIN | POLLRDHUP, 0};
    // A time-out and a failed poll both count as not closed.
    if (::poll(&event, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    // Zero is an orderly close and an error other than "would block" is a reset. A byte received
    // means the peer answered, so that is no refusal.
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

int RawReply::status() const {
    if (bytes.compare(0, 9, "HTTP/1.1 ") != 0 || bytes.size() < 12) return 0;
    return std::stoi(bytes.substr(9, 3));
}

int RawReply::responses() const {
    // Each response's head, then as many bytes as its Content-Length says;
    // anything left over counts as one more.
    int count = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        ++count;
        std::size_t end = bytes.find("\r\n\r\n", at);
        if (bytes.compare(at, 5, "HTTP/") != 0 || end == std::string::npos) break;
        std::string head = bytes.substr(at, end - at);
        std::size_t length = 0;
        if (std::size_t field = head.find("\r\nContent-Length: "); field != std::string::npos) {
            length = std::stoul(head.substr(field + 18));
        }
        at = end + 4 + length;
    }
    return count;
}

RawReply sendRaw(std::uint16_t port, const std::string& request, std::chrono::milliseconds wait) {
    RawReply reply;
    int fd = openFrom("127.0.0.1", port, true);
    if (fd < 0) return reply;
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    char buffer[4096];
    while (true) {
        pollfd event{fd, POLLIN, 0};
        if (::poll(&event, 1, static_cast<int>(wait.count())) <= 0) break;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            reply.closed = true;
            break;
        }
        reply.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

// thread_ is the last member declared, so the counters and stop_ are initialized before run() can
// touch them.
HostileClients::HostileClients(std::uint16_t port, HostilePlan plan)
    : port_(port), plan_(plan), thread_([this] { run(); }) {}

HostileClients::~HostileClients() {
    stop_ = true;
    thread_.join();
}

void HostileClients::run() {
    std::vector<Connection> connections(static_cast<std::size_t>(plan_.idle + plan_.slow));
    for (std::size_t i = 0; i < connections.size(); ++i) {
        connections[i].slow = static_cast<int>(i) >= plan_.idle;
        // With idle = 2, slow = 3 and addresses = 2, connections 2 to 4 are slow and the sources
        // run .2, .3, .2, .3, .2. `addresses` must be at least 1, as it is the divisor.
        connections[i].source = "127.0.0." + std::to_string(2 + i % static_cast<std::size_t>(plan_.addresses));
    }
    auto reopen = [&](Connection& c) {
        if (c.fd >= 0) ::close(c.fd);
        c.fd = openFrom(c.source, port_, false);
        c.sent = 0;
    };
    for (Connection& c : connections) {
        reopen(c);
        ++opened_;
    }

    std::vector<pollfd> events(connections.size());
    auto nextByte = std::chrono::steady_clock::now();
    while (!stop_) {
        // Rebuilt each round because reopening changes descriptors. poll() skips a negative one,
        // so the test for fd < 0 below is what retries a failed open.
        for (std::size_t i = 0; i < connections.size(); ++i) events[i] = {connections[i].fd, POLLIN | POLLRDHUP, 0};
        ::poll(events.data(), events.size(), 50);
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            // Anything from the service (a close, a reset, a reply) ends this
            // connection; a new one takes its place.
            if (c.fd < 0 || (events[i].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
                ++dropped_;
                reopen(c);
            }
        }
        if (std::chrono::steady_clock::now() < nextByte) continue;
        // Counting from the due time keeps delays from adding up: a byte due at 1000 ms but sent
        // at 1040 is still followed by one due at 2000.
        nextByte += plan_.byteInterval;
        for (Connection& c : connections) {
            if (!c.slow || c.fd < 0) continue;
            if (c.sent >= slowRequest.size()) {
                // The text is used up, so the connection starts over; this is not counted in
                // dropped_.
                reopen(c);
                continue;
            }
            // MSG_NOSIGNAL turns a SIGPIPE into an error. When nothing is sent, for instance while
            // still connecting, `sent` stays put and the same byte is tried again.
            if (::send(c.fd, slowRequest.data() + c.sent, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++c.sent;
        }
    }
    for (Connection& c : connections) {
        if (c.fd >= 0) ::close(c.fd);
    }
}

}  // namespace server::testing
