// "ADDR:PORT" as given to --listen: an IPv4 address, or an IPv6 address in
// brackets ("[::1]:8765"). Host names are not resolved.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct ListenAddress {
    std::string host;    ///< as written, without brackets
    std::uint16_t port;  ///< 0 lets the system choose
    bool ipv6 = false;
    sockaddr_storage socket{};

    static std::optional<ListenAddress> parse(std::string_view text);
    /// 127.0.0.0/8 or ::1.
    bool isLoopback() const;
    /// "http://HOST:PORT/" for the given port, brackets around IPv6.
    std::string url(std::uint16_t actualPort) const;
};

/// The IP address of a peer as text, without its port ("127.0.0.1",
/// "::1"); "" for a family other than IPv4 and IPv6.
std::string addressText(const sockaddr* address);

}  // namespace server
