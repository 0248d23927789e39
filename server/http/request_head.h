// What the service refuses of a request's head before any handler sees it:
// the shapes by which a front proxy and this service could disagree about
// where a request ends (RFC 9112's message framing), so that nothing can be
// smuggled past the proxy inside another request's body.
//
// libmicrohttpd reads the head and the body itself, and the Debian version
// has no option for these rules: it takes the first of two Content-Lengths
// or Hosts, keeps "Content-Length :" as a field of another name, decodes
// chunks whose lines end in a bare LF or CR, and waits for the end of a body
// in a transfer coding it does not know. So the head it has read is checked
// here, field by field, before its body is read; every refusal closes the
// connection, since the rest of what the client sent cannot be told apart
// from a next request. A chunked body is refused too (411): the library
// would decode its chunk lines leniently and no hook reaches them, while
// the app, a browser's form and a proxy that buffers bodies all send a
// Content-Length.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace server {

struct HeadField {
    std::string_view name;
    std::string_view value;
};

struct HeadRefusal {
    int status;               ///< 400, 411 or 501
    std::string_view reason;  ///< one line for the reply's body
};

/// The refusal of a request of HTTP `version` ("HTTP/1.1") with these header
/// fields, in the order they came; nothing when its head may be served.
std::optional<HeadRefusal> headRefusal(std::string_view version, std::span<const HeadField> fields);

}  // namespace server
