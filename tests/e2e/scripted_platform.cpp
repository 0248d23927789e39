#include "e2e/scripted_platform.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace e2e {

ScriptedPlatform::ScriptedPlatform(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    thread_ = std::thread([this] { serve(); });
}

ScriptedPlatform::~ScriptedPlatform() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : held_) ::close(c);
    if (listener_ >= 0) ::close(listener_);
}

void ScriptedPlatform::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) answer(connection);
    }
}

void ScriptedPlatform::answer(int connection) {
    // One request per connection: the head, then Content-Length bytes of body.
    std::string request;
    std::size_t headEnd = std::string::npos, bodyLength = 0;
    char chunk[4096];
    while (true) {
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            auto at = request.find("Content-Length:");
            if (at == std::string::npos) at = request.find("content-length:");
            if (at != std::string::npos && at < headEnd)
                bodyLength = std::strtoul(request.c_str() + at + 15, nullptr, 10);
        }
        if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength) break;
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::read(connection, chunk, sizeof chunk);
        if (n <= 0) break;
        request.append(chunk, std::size_t(n));
    }
    if (headEnd == std::string::npos) {
        ::close(connection);
        return;
    }
    std::size_t pathStart = request.find(' ') + 1;
    std::string path = request.substr(pathStart, request.find_first_of(" ?", pathStart) - pathStart);
    auto body = script_(path, request.substr(headEnd + 4, bodyLength));
    if (!body) {
        held_.push_back(connection);  // never answered
        return;
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                        std::to_string(body->size()) + "\r\nConnection: close\r\n\r\n" + *body;
    ssize_t ignored = ::write(connection, reply.data(), reply.size());
    (void)ignored;
    ::close(connection);
}

}  // namespace e2e
