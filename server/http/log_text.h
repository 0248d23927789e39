// Text written to the service's log. A value that came from a client (a
// path, say) must not be able to start a line of its own, send escapes to
// the terminal that shows the log, turn the rest of a line around
// (U+202E) or hide in a character that shows nothing, nor make one line
// longer than a reader will read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

/// `text` with each character that does not print as itself written as
/// \xNN per byte, NN in lower-case hex: controls (U+0000 to U+001F, U+007F
/// to U+009F), format characters (the bidirectional controls, zero-width
/// ones, the byte order mark, the soft hyphen), line and paragraph
/// separators, spaces other than U+0020, private-use and unassigned code
/// points, each byte that is not part of well-formed UTF-8, and each
/// character of `alsoEscaped`. Everything else stays as it is.
std::string escapedForLog(std::string_view text, std::string_view alsoEscaped = {});

/// A value from a client within a log line: also spaces (which separate the
/// fields of a line) and backslashes (which start an escape), so that the
/// line reads back unambiguously.
inline std::string logValue(std::string_view text) { return escapedForLog(text, " \\"); }

/// The longest request line (method and path) a log line holds.
constexpr std::size_t loggedRequestLineBytes = 2048;

/// A request's method and path as logValues joined by a space, cut after
/// at most `limit` bytes of log text at the end of a character or escape;
/// then, when anything was cut, how many bytes of the two were left out,
/// in brackets after the rest of the line (`suffix`, the status).
std::string requestLineForLog(std::string_view method, std::string_view path, std::string_view suffix,
                              std::size_t limit = loggedRequestLineBytes);

}  // namespace server
