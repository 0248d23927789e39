// The device cookie of a teacher's browser: after a successful login the
// browser keeps, for a year, a cookie that names the teacher and that the
// service signed. A login that carries a valid one for its teacher code is
// that teacher's own device: its failures count against the cookie alone,
// and the code's limit, which anyone who knows the code can run up, does not
// refuse it. The signature is a keyed BLAKE2b whose key is made from the
// teacher's password hash: only the service can make one, every instance on
// one database checks it alike, and a new password (which a stolen cookie
// calls for) ends every device's trust.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The cookie's name for the teacher `code`: "dispositivo-CODE", so that
/// teachers who share a computer each keep their own.
std::string deviceCookieName(std::string_view code);

/// A new cookie value for the teacher: a random id and its signature,
/// "ID.SIGNATURE" (32 and 32 hex digits).
std::string newDeviceCookie(std::string_view code, std::string_view passwordHash);

/// The cookie's id when `value` is a cookie the service signed for the
/// teacher `code` with the password hash `passwordHash`; nullopt for
/// anything else.
std::optional<std::string> deviceCookieId(std::string_view value, std::string_view code,
                                          std::string_view passwordHash);

}  // namespace server
