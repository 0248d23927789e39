/*
 * Decides from a request's Host and Origin whether it is answered. The settings become a HostRule
 * once, through parseAllowedHosts() and forListening(); originRefusal() then splits each Host,
 * looks its name up in the rule and compares the Origin with it. Names are compared as text, so
 * both sides go through lower() and IPv6 addresses carry brackets.
 */
#include "server/http/host_rule.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace server {

namespace {

struct HostAndPort {
    std::string name;  ///< lower case; IPv6 addresses keep their brackets
    std::optional<unsigned> port;
};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

bool isBracketedAddress(std::string_view name) {
    if (name.size() < 3 || name.front() != '[' || name.back() != ']') return false;
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(name.substr(1, name.size() - 2)).c_str(), &address) == 1;
}

bool isHostName(std::string_view name) {
    return isBracketedAddress(name) ||
           (!name.empty() && std::all_of(name.begin(), name.end(), isNameCharacter));
}

/// "name", "name:port", "[address]" or "[address]:port".
std::optional<HostAndPort> splitHost(std::string_view text) {
    std::string_view name = text;
    std::optional<std::string_view> port;
    // In "[::1]:8080" the colons of the address must not count, so the name ends after "]" and the
    // rest is ":8080". An unclosed "[" leaves the whole text as the name, which isHostName() then
    // refuses.
    std::size_t end = text.starts_with('[') ? text.find(']') : text.find(':');
    if (end != std::string_view::npos) {
        if (text.starts_with('[')) ++end;
        name = text.substr(0, end);
        std::string_view rest = text.substr(end);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    }
    if (!isHostName(name)) return std::nullopt;
    HostAndPort host{lower(name), std::nullopt};
    if (port) {
        // At most five digits keep the number at 99999 or less, so it cannot overflow before the
        // range check. "name:" with nothing after the colon is refused.
        if (port->empty() || port->size() > 5) return std::nullopt;
        unsigned number = 0;
        for (char c : *port) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        if (number > 65535) return std::nullopt;
        host.port = number;
    }
    return host;
}

bool isLoopbackName(const std::string& name) {
    if (name == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (!isBracketedAddress(name)) return false;
    in6_addr v6{};
    // The result needs no check, as isBracketedAddress() has just parsed the same text.
    inet_pton(AF_INET6, name.substr(1, name.size() - 2).c_str(), &v6);
    return IN6_IS_ADDR_LOOPBACK(&v6);
}

bool isOwnName(const HostRule& rule, const std::string& name) {
    return rule.anyName || (rule.loopbackNames && isLoopbackName(name)) ||
           std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end();
}

/// True when `origin` is "http://HOST" or "https://HOST" for the request's
/// Host, a port left out meaning the scheme's own.
bool isOriginOf(std::string_view origin, const HostAndPort& host) {
    std::string scheme = lower(origin.substr(0, origin.find("://")));
    unsigned defaultPort = scheme == "http" ? 80 : scheme == "https" ? 443 : 0;
    if (defaultPort == 0) return false;
    auto named = splitHost(origin.substr(scheme.size() + 3));
    return named && named->name == host.name && named->port.value_or(defaultPort) == host.port.value_or(defaultPort);
}

}  // namespace

HostRule HostRule::forListening(const ListenAddress& address, const std::vector<std::string>& allowedHosts) {
    HostRule rule;
    rule.loopbackNames = address.isLoopback();
    for (const std::string& name : allowedHosts) rule.names.push_back(lower(name));
    // Names given beyond loopback restrict the service to them; on loopback an empty list still
    // leaves only the loopback names.
    rule.anyName = !rule.loopbackNames && rule.names.empty();
    return rule;
}

int originRefusal(const HostRule& rule, const std::optional<std::string>& host,
                  const std::optional<std::string>& origin) {
    auto named = host ? splitHost(*host) : std::nullopt;
    // The Host is settled first, because the Origin is only compared with it: a foreign page whose
    // Host and Origin agree is stopped here.
    if (!named || !isOwnName(rule, named->name)) return 421;
    if (origin && !isOriginOf(*origin, *named)) return 403;
    return 0;
}

std::optional<std::vector<std::string>> parseAllowedHosts(std::string_view text) {
    std::vector<std::string> names;
    while (true) {
        auto comma = text.find(',');
        std::string name = lower(text.substr(0, comma));
        // An IPv6 address may be written without its brackets.
        if (name.find(':') != std::string::npos && !name.starts_with('[')) name = "[" + name + "]";
        if (!isHostName(name)) return std::nullopt;
        names.push_back(name);
        if (comma == std::string_view::npos) return names;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace server
