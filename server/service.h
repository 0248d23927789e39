// Turns an HTTP request into the service's response: checks that it comes
// from the service's own origin, finds the script, checks the method and
// the body's type, decodes the form, lets the script answer and encodes its
// variables. No sockets here, so tests and the fuzzer can call it directly.
#pragma once

#include <functional>
#include <string_view>

#include "server/endpoints/endpoints.h"
#include "server/http/host_rule.h"
#include "server/http/http_types.h"
#include "server/teacher/pages.h"

namespace server {

class Service {
public:
    using Log = std::function<void(std::string_view line)>;

    /// `log` gets one line for each failure of the service itself (storage,
    /// hashing); never a field's value. `hosts` are the names it answers to.
    /// `pages`, when given, answers the teachers' pages under /professor.
    explicit Service(ServiceContext context, Log log = {}, HostRule hosts = {}, const TeacherPages* pages = nullptr);

    /// Answers through `respond`: at once, or from the hash pool for the
    /// scripts that check or make a password hash.
    void handle(const HttpRequest& request, Respond respond) const;

    /// The same, waiting for the answer.
    HttpResponse handle(const HttpRequest& request) const;

private:
    ServiceContext context_;
    Log log_;
    HostRule hosts_;
    const TeacherPages* pages_;
};

}  // namespace server
