// A blocking HTTP client on libcurl's easy interface, for driving the
// service over loopback. One client per thread; it keeps its connection
// alive between requests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wire/form_fields.h"

namespace server::testing {

struct Reply {
    long status = 0;      ///< 0 when the transfer failed (no connection, reset)
    std::string body;
    std::string contentType;
    std::string allow;    ///< the Allow header
    /// Every header by its name in lower case ("set-cookie"); the last of a
    /// name that comes more than once.
    std::map<std::string, std::string> headers;
    /// Every Set-Cookie header, in the order they came.
    std::vector<std::string> cookies;
    std::optional<wire::FormFields> variables;  ///< the body decoded as a form, when it is one

    /// The variable `name`, or "<missing>".
    std::string operator[](const std::string& name) const;
};

class HttpClient {
public:
    /// `timeoutSeconds`: how long a request may take before it fails (status 0).
    explicit HttpClient(long timeoutSeconds = 30);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends from this local address ("127.0.0.2") from now on.
    void sendFrom(std::string address) { source_ = std::move(address); }

    /// A form-encoded POST of `fields`, as the app sends it.
    Reply post(const std::string& url, const wire::FormFields& fields);
    /// Any method with any body and headers ("Name: value").
    Reply send(const std::string& method, const std::string& url, const std::string& body,
               const std::vector<std::string>& headers);

private:
    void* easy_;
    long timeoutSeconds_;
    std::string source_;
};

}  // namespace server::testing
