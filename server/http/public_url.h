// The address by which people reach the service when it is not the one it
// listens on: behind a TLS proxy, "https://plataforma.escola.pt". From it the
// service knows that it is served over TLS (so its cookie is Secure) and
// which address to print for the teachers' pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

struct PublicUrl {
    bool secure = false;  ///< https
    std::string host;     ///< the host with its port if any, in lower case: "plataforma.escola.pt:8443"
    std::string name;     ///< the host without its port: "plataforma.escola.pt"; "[::1]" for IPv6
    std::string base;     ///< scheme and host, no path: "https://plataforma.escola.pt"

    /// "http://" or "https://", a host name or address (IPv6 in brackets),
    /// an optional ":port", and nothing after it but an optional "/";
    /// nullopt for anything else.
    static std::optional<PublicUrl> parse(std::string_view text);
};

}  // namespace server
