// The teachers' pages under /professor: the login, a teacher's classes, a
// class with its pupils and questions, its CSV, a pupil, and the pupil's
// new password and ended sessions. Server-made HTML with one style sheet;
// every page but the login and the style sheet needs a teacher's session,
// and every form that changes something its session's token. A class or a
// pupil of another teacher is a page that does not exist.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "server/endpoints/endpoints.h"
#include "server/http/http_types.h"
#include "server/rules/hash_pool.h"
#include "server/rules/login_limiter.h"
#include "server/rules/passwords.h"
#include "server/storage/storage.h"
#include "server/teacher/teacher_sessions.h"

namespace server {

/// The service's parts that the pages use. The login and a pupil's new
/// password hash on the service's hash pool, and failed logins count in the
/// limiter of the pupils' logins (a teacher code under a name of its own,
/// the client's address as the same address).
struct PagesContext : ServiceContext {
    /// Served behind TLS (--public-url https://...): the cookie is Secure.
    bool secure = false;
    SessionTimes sessionTimes = {};
    /// Gets a line for each failure of the service itself; never a value.
    std::function<void(std::string_view)> log = {};
};

class TeacherPages {
public:
    explicit TeacherPages(PagesContext context);

    /// True for the paths the pages answer: "/professor" and below it.
    static bool owns(std::string_view path);

    /// Answers through `respond`: at once, or from the hash pool for the
    /// login and a pupil's new password.
    void handle(const HttpRequest& request, const Respond& respond) const;

private:
    PagesContext context_;
    TeacherSessions sessions_;
};

}  // namespace server
