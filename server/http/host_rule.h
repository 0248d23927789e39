// Which requests come from the service's own origin. A web page on another
// site can post forms to the service (a browser sends its Origin with
// them), and a page whose name was rebound to the service's address can
// read its replies (the browser then sends the page's name as Host). The
// app sends no Origin and the Host of the address it was given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/listen_address.h"

namespace server {

/// The names the service answers to in a request's Host, with any port.
struct HostRule {
    /// localhost, 127.0.0.0/8 and [::1].
    bool loopbackNames = true;
    /// Further names, in lower case; IPv6 addresses in brackets.
    std::vector<std::string> names;
    /// Every name: a service listening beyond loopback with no names given.
    bool anyName = false;

    /// The rule for a service listening on `address` with `allowedHosts`
    /// (the --allowed-hosts setting, names in any case): on loopback its
    /// loopback names and those; elsewhere those, or any name when there
    /// are none (with a warning at start).
    static HostRule forListening(const ListenAddress& address, const std::vector<std::string>& allowedHosts);
};

/// 0 when the request may be answered; 421 when its Host is missing or not
/// one of the service's names; 403 when it has an Origin that is not the
/// origin of that Host (http or https, the same name and port).
int originRefusal(const HostRule& rule, const std::optional<std::string>& host,
                  const std::optional<std::string>& origin);

/// The names of a comma-separated --allowed-hosts value; nullopt when one is
/// empty or holds characters no host name has.
std::optional<std::vector<std::string>> parseAllowedHosts(std::string_view text);

}  // namespace server
