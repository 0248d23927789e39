// Text written to the service's log. A value that came from a client (a
// path, say) must not be able to start a line of its own or send escapes to
// the terminal that shows the log.
#pragma once

#include <string>
#include <string_view>

namespace server {

/// `text` with each control character (U+0000 to U+001F, U+007F to
/// U+009F), each byte that is not part of well-formed UTF-8 and each
/// character of `alsoEscaped` written as \xNN per byte, NN in lower-case
/// hex. Everything else stays as it is.
std::string escapedForLog(std::string_view text, std::string_view alsoEscaped = {});

/// A value from a client within a log line: also spaces (which separate the
/// fields of a line) and backslashes (which start an escape), so that the
/// line reads back unambiguously.
inline std::string logValue(std::string_view text) { return escapedForLog(text, " \\"); }

}  // namespace server
