// Turns an HTTP request into the service's response: finds the script,
// checks the method and the body's type, decodes the form, lets the script
// answer and encodes its variables. No sockets here, so tests and the fuzzer
// can call it directly.
#pragma once

#include <functional>
#include <string_view>

#include "server/endpoints.h"
#include "server/http_types.h"
#include "server/teacher/pages.h"

namespace server {

class Service {
public:
    using Log = std::function<void(std::string_view line)>;

    /// `log` gets one line for each failure of the service itself (storage,
    /// hashing); never a field's value. `pages`, when given, answers the
    /// teachers' pages under /professor.
    explicit Service(ServiceContext context, Log log = {}, const TeacherPages* pages = nullptr);

    HttpResponse handle(const HttpRequest& request) const;

private:
    ServiceContext context_;
    Log log_;
    const TeacherPages* pages_;
};

}  // namespace server
