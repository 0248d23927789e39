/*
 * Turns the text of a listening address into a socket address, and addresses back into text.
 * `parse` fills both the written host and the binary `socket`; `isLoopback` then reads the binary
 * form and `url` the written one. `addressText` stands apart and works on any sockaddr.
 */
#include "server/http/listen_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace server {

std::optional<ListenAddress> ListenAddress::parse(std::string_view text) {
    // The last colon splits host from port, so the colons inside an IPv6 address stay with the
    // host: "[::1]:8765" gives "[::1]" and "8765".
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    std::string_view port = text.substr(colon + 1);
    // At most five digits keep `number` below 100000, so it cannot overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned long number = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    if (number > 65535) return std::nullopt;

    ListenAddress address;
    address.port = static_cast<std::uint16_t>(number);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        address.ipv6 = true;
        address.host = std::string(host.substr(1, host.size() - 2));
        auto* socket = reinterpret_cast<sockaddr_in6*>(&address.socket);
        socket->sin6_family = AF_INET6;
        socket->sin6_port = htons(address.port);
        if (inet_pton(AF_INET6, address.host.c_str(), &socket->sin6_addr) != 1) return std::nullopt;
    } else {
        // An IPv6 address without brackets lands here too, and inet_pton refuses it as it does a
        // host name or an empty host.
        address.host = std::string(host);
        auto* socket = reinterpret_cast<sockaddr_in*>(&address.socket);
        socket->sin_family = AF_INET;
        socket->sin_port = htons(address.port);
        if (inet_pton(AF_INET, address.host.c_str(), &socket->sin_addr) != 1) return std::nullopt;
    }
    return address;
}

bool ListenAddress::isLoopback() const {
    if (ipv6) {
        const auto* socket = reinterpret_cast<const sockaddr_in6*>(&this->socket);
        return IN6_IS_ADDR_LOOPBACK(&socket->sin6_addr);
    }
    const auto* socket = reinterpret_cast<const sockaddr_in*>(&this->socket);
    return (ntohl(socket->sin_addr.s_addr) >> 24) == 127;
}

std::string ListenAddress::url(std::uint16_t actualPort) const {
    std::string shownHost = ipv6 ? "[" + host + "]" : host;
    return "http://" + shownHost + ":" + std::to_string(actualPort) + "/";
}

std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (!address) return "";
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace server
