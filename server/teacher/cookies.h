// The cookies of the teachers' pages, the session's and the device's: read
// from a request's Cookie header, and set or cleared in a response. Each is
// HttpOnly (no script reads it), SameSite=Strict (no other site's page sends
// it along), limited to the pages' path, and Secure when the service is
// served over TLS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::string_view sessionCookieName = "sessao";

/// The value of the cookie `name` in a Cookie header ("a=1; b=2"); the
/// first when the header names it more than once.
std::optional<std::string> cookieValue(std::string_view header, std::string_view name);

/// The Set-Cookie value that gives the browser the session id.
std::string sessionCookie(std::string_view sessionId, bool secure);
/// The Set-Cookie value that makes the browser forget it.
std::string clearedSessionCookie(bool secure);

/// The Set-Cookie value that gives the browser a teacher's device cookie
/// (device_cookie.h), kept for a year, with the session cookie's attributes.
std::string deviceCookie(std::string_view name, std::string_view value, bool secure);

}  // namespace server
