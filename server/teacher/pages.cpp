/*
 * Requests under the root are split into path pieces, matched to an address and answered through
 * `respond`. The style sheet comes first and needs no session; the login and the logout are
 * handled by hand, and the remaining addresses come from one route table. For those the checks run
 * in a fixed order: address, method, session, then the form's token for a POST. An answer function
 * can therefore rely on a signed-in teacher and, for a POST, on a matching token.
 */
#include "server/teacher/pages.h"

#include <optional>
#include <string>
#include <vector>

#include "server/teacher/cookies.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"
#include "wire/form_codec.h"

namespace server {

using namespace pages;

namespace {

/// The path's pieces after "/professor": "/professor/turmas/12" gives
/// {"turmas", "12"}; a trailing "/" is ignored.
std::vector<std::string_view> piecesOf(std::string_view path) {
    // The path must begin with the root, which `owns` tests; removing more characters than the
    // path has would be undefined.
    path.remove_prefix(root.size());
    std::vector<std::string_view> pieces;
    while (!path.empty()) {
        path.remove_prefix(1);  // the "/"
        auto end = path.find('/');
        std::string_view piece = path.substr(0, end);
        if (!piece.empty()) pieces.push_back(piece);
        // The rest keeps its leading "/", which the next round drops: "/turmas/12" gives "turmas"
        // and leaves "/12". A doubled "/" gives an empty piece, which is skipped.
        path = end == std::string_view::npos ? std::string_view{} : path.substr(end);
    }
    return pieces;
}

/// A positive id of the database as written in a path: digits only.
std::optional<std::int64_t> idOf(std::string_view text) {
    // Eighteen digits always fit in 64 bits, so the sum below cannot overflow. Refusing a leading
    // zero rules out 0 itself and leaves one spelling for each id: "12" but not "012".
    if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

bool isRead(const HttpRequest& request) { return request.method == "GET" || request.method == "HEAD"; }

/// The decoded form of a POST, or nullopt when the body is not one.
std::optional<wire::FormFields> formOf(const HttpRequest& request) {
    // Only the start is compared, so a type followed by parameters such as a charset still counts
    // as a form.
    if (request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0) return std::nullopt;
    return wire::decodeForm(request.body);
}

/// True when the POST's form carries the token of the session.
bool carriesToken(const HttpRequest& request, std::string_view sessionId) {
    // A body that is not a form, a form without the field and a wrong token all give the same
    // false.
    auto form = formOf(request);
    if (!form) return false;
    auto token = form->find("csrf");
    return token != form->end() && csrfMatches(sessionId, token->second);
}

enum class Method { Read, Post };

/// One address of the pages: its pieces (a "#" stands for an id), the
/// method it takes and what answers it.
struct Route {
    using Answer = void (*)(const TeacherCall&, std::int64_t id, const Respond&);

    std::vector<std::string_view> pattern;
    Method method;
    Answer answer;
};

/// A page that is answered before it returns.
template <HttpResponse (*page)(const TeacherCall&, std::int64_t)>
void atOnce(const TeacherCall& call, std::int64_t id, const Respond& respond) {
    // The page is a template argument, so each instance is a plain function whose address fits
    // Route::Answer.
    respond(page(call, id));
}

HttpResponse classes(const TeacherCall& call, std::int64_t) { return classesPage(call); }

const std::vector<Route>& routes() {
    static const std::vector<Route> all = {
        {{"turmas"}, Method::Read, &atOnce<&classes>},
        {{"turmas", "#"}, Method::Read, &atOnce<&classPage>},
        {{"turmas", "#", "alunos.csv"}, Method::Read, &atOnce<&classCsv>},
        {{"alunos", "#"}, Method::Read, &atOnce<&pupilPage>},
        {{"alunos", "#", "palavra-chave"}, Method::Post, &newPupilPassword},
        {{"alunos", "#", "sessoes"}, Method::Post, &atOnce<&endPupilSessions>},
    };
    return all;
}

/// The route whose pattern the pieces match, with the id they hold.
std::optional<std::pair<const Route*, std::int64_t>> routeOf(const std::vector<std::string_view>& pieces) {
    for (const Route& route : routes()) {
        if (route.pattern.size() != pieces.size()) continue;
        // A pattern without "#" keeps this 0, so `id` holds a value whenever the pieces match. A
        // piece that is no id, as in "turmas/abc", only fails this route, and the search goes on.
        std::optional<std::int64_t> id = 0;
        bool matches = true;
        for (std::size_t i = 0; i < pieces.size() && matches; ++i) {
            if (route.pattern[i] == "#") {
                id = idOf(pieces[i]);
                matches = id.has_value();
            } else {
                matches = route.pattern[i] == pieces[i];
            }
        }
        // The pointer stays valid after the return because the table is static and never changes.
        if (matches) return std::make_pair(&route, *id);
    }
    return std::nullopt;
}

}  // namespace

// `sessions_` is built from `context_`, not from the moved parameter, so `context_` has to stay
// declared first in the class.
TeacherPages::TeacherPages(PagesContext context)
    : context_(std::move(context)), sessions_(context_.storage, context_.now, context_.sessionTimes) {}

bool TeacherPages::owns(std::string_view path) {
    // The character after the root must be a "/", or "/professores" would be taken for one of
    // these pages.
    return path.substr(0, root.size()) == root && (path.size() == root.size() || path[root.size()] == '/');
}

void TeacherPages::handle(const HttpRequest& request, const Respond& respond) const {
    // The pieces are views into the request's path and must not outlive it.
    std::vector<std::string_view> pieces = piecesOf(request.path);
    if (pieces.size() == 1 && pieces[0] == "estilo.css") {
        return respond(isRead(request) ? styleSheet() : methodNotAllowed("GET, HEAD"));
    }
    std::string sessionId = cookieValue(request.cookie, sessionCookieName).value_or("");
    std::optional<SignedIn> teacher = sessions_.resume(sessionId);

    if (pieces.empty()) {
        if (isRead(request)) {
            if (teacher) return respond(seeOther("/professor/turmas"));
            bool loggedOut = request.query.contains("saiu");
            return respond(loginPage(loggedOut ? LoginNotice::LoggedOut : LoginNotice::None));
        }
        if (request.method != "POST") return respond(methodNotAllowed("GET, HEAD, POST"));
        // A body that is not a form becomes an empty one, so it takes the same way through `logIn`
        // as a form without its fields.
        return logIn(context_, sessions_, request, formOf(request).value_or(wire::FormFields{}), respond);
    }
    if (pieces.size() == 1 && pieces[0] == "sair") {
        if (request.method != "POST") return respond(methodNotAllowed("POST"));
        if (!teacher) return respond(seeOther("/professor"));
        // The token is checked before the session ends, so a form from elsewhere cannot log the
        // teacher out.
        if (!carriesToken(request, sessionId)) return respond(formRefused(*teacher));
        sessions_.end(sessionId);
        HttpResponse response = seeOther("/professor?saiu=1");
        response.headers.emplace_back("Set-Cookie", clearedSessionCookie(context_.secure));
        return respond(response);
    }

    auto route = routeOf(pieces);
    if (!route) return respond(notFound(teacher ? &*teacher : nullptr));
    const auto& [found, id] = *route;
    bool post = found->method == Method::Post;
    // The method is checked before the session: a GET of a POST address gets the method answer
    // even when nobody is signed in.
    if (post ? request.method != "POST" : !isRead(request)) {
        return respond(methodNotAllowed(post ? "POST" : "GET, HEAD"));
    }
    // Without a session nothing of the pages is shown or done: back to the login.
    if (!teacher) return respond(seeOther("/professor"));
    if (post && !carriesToken(request, sessionId)) return respond(formRefused(*teacher));
    // The call holds references to the request and to the local `teacher`. An answer that finishes
    // later must copy what it needs, as `newPupilPassword` does with the teacher.
    found->answer(TeacherCall{context_, request, *teacher}, id, respond);
}

}  // namespace server
