// A request as the service sees it once the HTTP layer has read it, and the
// response it gives back. Kept free of any HTTP library so that the service
// can be driven without sockets (tests, the fuzzer).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
    std::string method;       ///< "GET", "POST", ...
    std::string path;         ///< the path without the query string, e.g. "/gera_exames.php"
    std::string contentType;  ///< the Content-Type header, "" when absent
    std::string body;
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

}  // namespace server
