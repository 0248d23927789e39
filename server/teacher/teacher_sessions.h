// The teachers' logins on the pages. A session id is 128 random bits that
// the browser keeps in a cookie; the service stores only its hash. A session
// ends 8 hours after the login however it is used, after 30 minutes without
// a request, or at logout. Forms that change something carry a token made
// from the session id with a keyed hash: a page of another site can neither
// read it nor guess it, and it dies with the session.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/storage.h"

namespace server {

struct SessionTimes {
    std::int64_t longest = 8 * 3600;   ///< from the login, however much it is used
    std::int64_t idle = 30 * 60;       ///< without a request
    /// The last use is written down at most this often, so that a browsing
    /// teacher costs a write a minute, not one a page. A session may so end
    /// up to this much before its idle time, never after it.
    std::int64_t recordUseEvery = 60;
};

/// A teacher whose session is valid.
struct SignedIn {
    std::int64_t teacherId = 0;
    std::string teacherCode;
    std::string teacherName;
    std::string csrfToken;  ///< what the session's forms carry
};

class TeacherSessions {
public:
    TeacherSessions(Storage& storage, std::function<std::int64_t()> now, SessionTimes times = {});

    /// A new session of the teacher; returns its id for the cookie.
    std::string start(std::int64_t teacherId) const;
    /// The session's teacher, when `sessionId` names a valid session; an
    /// expired one is removed.
    std::optional<SignedIn> resume(std::string_view sessionId) const;
    void end(std::string_view sessionId) const;

private:
    Storage& storage_;
    std::function<std::int64_t()> now_;
    SessionTimes times_;
};

/// The token the forms of session `sessionId` carry (32 hex digits).
std::string csrfToken(std::string_view sessionId);
/// True when `token` is the one of `sessionId`; compared in constant time.
bool csrfMatches(std::string_view sessionId, std::string_view token);

}  // namespace server
