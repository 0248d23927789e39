// A request as the service sees it once the HTTP layer has read it, and the
// response it gives back. Kept free of any HTTP library so that the service
// can be driven without sockets (tests, the fuzzer).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
    std::string method;       ///< "GET", "POST", ...
    std::string path;         ///< the path without the query string, e.g. "/gera_exames.php"
    std::string contentType;  ///< the Content-Type header, "" when absent
    std::string body;
    std::optional<std::string> host;    ///< the Host header, when the request has one
    std::optional<std::string> origin;  ///< the Origin header, when the request has one
    std::string clientAddress;          ///< the peer's IP address as text ("127.0.0.1", "::1")
    /// The query string's arguments, decoded. The scripts never read them
    /// (the app only adds noCache there); the teachers' pages do.
    std::map<std::string, std::string> query;
    std::string cookie;  ///< the Cookie header, "" when absent
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

/// Takes the response to one request, from any thread. Copies share one
/// answer: the first response given is the one sent, later ones are
/// ignored. A request whose every copy is dropped unanswered gets a 500, so
/// that no connection waits for an answer that will never come.
class Respond {
public:
    explicit Respond(std::function<void(HttpResponse)> deliver);

    void operator()(HttpResponse response) const;

private:
    struct Once;
    std::shared_ptr<Once> once_;
};

}  // namespace server
