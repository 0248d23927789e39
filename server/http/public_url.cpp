/*
 * Splits an address text into its scheme, host, name and base, lower-casing and checking the host
 * one character at a time before the port is split off. Text that does not fit gives nullopt, not
 * a half-filled value.
 */
#include "server/http/public_url.h"

namespace server {

namespace {

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '[' ||
           c == ']';
}

}  // namespace

std::optional<PublicUrl> PublicUrl::parse(std::string_view text) {
    PublicUrl url;
    std::string_view rest;
    if (text.substr(0, 8) == "https://") {
        url.secure = true;
        rest = text.substr(8);
    } else if (text.substr(0, 7) == "http://") {
        rest = text.substr(7);
    } else {
        return std::nullopt;
    }
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty() || rest.size() > 255) return std::nullopt;
    for (char c : rest) {
        char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!isHostCharacter(lower)) return std::nullopt;
        url.host += lower;
    }
    if (url.host.front() == '.' || url.host.front() == ':' || url.host.front() == '-') return std::nullopt;
    auto bracket = url.host.rfind(']');
    auto colon = url.host.rfind(':');
    // A colon starts a port only when it comes after the last ']': "[::1]:8443" gives the name
    // "[::1]", while in "[::1]" the last colon lies inside the brackets and the whole host is the
    // name.
    bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    url.name = hasPort ? url.host.substr(0, colon) : url.host;
    if (url.name.empty()) return std::nullopt;
    url.base = std::string(url.secure ? "https://" : "http://") + url.host;
    return url;
}

}  // namespace server
