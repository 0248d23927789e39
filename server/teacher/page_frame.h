// The frame every teacher's page shares (head, the bar with the teacher's
// name and the logout, the trail of links back, the main landmark) and the
// responses the pages give, with the headers that keep them private: no
// script but the service's own, no caching, no referrer to other sites.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/http_types.h"
#include "server/teacher/html.h"
#include "server/teacher/teacher_sessions.h"

namespace server::pages {

inline constexpr std::string_view root = "/professor";

/// A link of the trail above the title: "As minhas turmas › 5A, 2025/26".
struct Crumb {
    std::string label;
    std::string href;  ///< a path of the pages, made by the code
};

struct Frame {
    std::string title;                  ///< the page's own title, before " — Velkaria"
    const SignedIn* teacher = nullptr;  ///< the signed-in teacher; null on the login page
    std::vector<Crumb> trail;
};

/// A whole HTML page.
html::Markup framed(const Frame& frame, const html::Markup& content);

/// The hidden field with the session's form token.
html::Markup csrfField(const SignedIn& teacher);

/// An HTML page as a response, with the pages' headers.
HttpResponse htmlResponse(int status, const html::Markup& page);
/// A redirect after a form (303) or to the login.
HttpResponse seeOther(std::string location);
/// A page for an address that does not exist or is not the teacher's: the
/// same for both, so that nothing tells another teacher's ids from none.
HttpResponse notFound(const SignedIn* teacher);
/// A method the address does not take.
HttpResponse methodNotAllowed(std::string allowed);
/// A form whose token is not the session's.
HttpResponse formRefused(const SignedIn& teacher);
/// The service could not do what was asked (storage, hashing); nothing of it
/// took effect.
HttpResponse serviceFailed();
/// Too many password checks are waiting: try again in a moment (the
/// Retry-After header says how many seconds).
HttpResponse serviceBusy(std::chrono::seconds retryAfter);

/// The pages' headers, for responses that are not pages (the CSV).
void addPrivacyHeaders(HttpResponse& response);

}  // namespace server::pages
