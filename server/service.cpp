/*
 * Takes one request through a chain of checks to exactly one kind of reply: a refusal, a page, or
 * the variables a script answers with. The host and origin come first, then the menu and the
 * teachers' pages, then the table of scripts, and the form is decoded only once path, method and
 * type are right. Scripts answer through an Answer, at once or later from another thread, so its
 * callbacks own copies of what they use. The waiting `handle` is the other one with a promise
 * behind it.
 */
#include "server/service.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <future>

#include "server/http/log_text.h"
#include "wire/form_codec.h"

namespace server {

namespace {

using Script = void (*)(const ServiceContext&, const ScriptCall&, const Answer&);

/// A script that always answers before it returns.
template <FormFields (*answerNow)(const ServiceContext&, const FormFields&)>
void atOnce(const ServiceContext& context, const ScriptCall& call, const Answer& answer) {
    // An exception from `answerNow` passes through to Service::handle, which turns it into the
    // 503.
    answer(answerNow(context, call.fields));
}

// `name` has no leading slash; pathNames accounts for it.
struct NamedScript {
    std::string_view name;
    Script answer;
};

// The scripts wrapped in atOnce are done when they return; the other two get the Answer itself and
// may keep it for later.
constexpr NamedScript scripts[] = {
    {wire::login::script, &answerLogin},
    {wire::relogin::script, &atOnce<&answerRelogin>},
    {wire::progress::script, &atOnce<&answerProgress>},
    {wire::registration::script, &answerRegistration},
};

/// True when `path` is "/" and `name`: the scripts and pages sit at the root.
bool pathNames(std::string_view path, std::string_view name) {
    // The sizes are compared first, so `front` is never called on an empty path. "/name/" is one
    // character too long and does not match.
    return path.size() == name.size() + 1 && path.front() == '/' && path.substr(1) == name;
}

HttpResponse plain(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

HttpResponse formReply(const FormFields& variables) {
    HttpResponse response;
    response.body = wire::encodeForm(variables);
    return response;
}

// HTTP requires a 405 to name the allowed methods in Allow.
HttpResponse methodNotAllowed(std::string allowed) {
    HttpResponse response = plain(405, "method not allowed\n");
    response.headers.emplace_back("Allow", std::move(allowed));
    return response;
}

std::string lowerTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string out(text);
    // Through unsigned char, as tolower is undefined for negative values, which a plain char can
    // have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

/// application/x-www-form-urlencoded, in UTF-8 when a charset is named.
bool isFormContent(std::string_view contentType) {
    // The first part is the media type, the later ones its parameters. For
    // `application/x-www-form-urlencoded; charset="UTF-8"` the second part becomes
    // `charset="utf-8"`, then `utf-8` without its name and quotes, and passes. Other parameters
    // are ignored.
    bool first = true;
    while (true) {
        auto semicolon = contentType.find(';');
        std::string part = lowerTrimmed(contentType.substr(0, semicolon));
        if (first) {
            if (part != "application/x-www-form-urlencoded") return false;
            first = false;
        } else if (part.rfind("charset=", 0) == 0) {
            std::string charset = part.substr(8);
            std::erase(charset, '"');
            if (charset != "utf-8" && charset != "utf8") return false;
        }
        if (semicolon == std::string_view::npos) return true;
        contentType.remove_prefix(semicolon + 1);
    }
}

HttpResponse page(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") return methodNotAllowed("GET, HEAD");
    HttpResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = menuPage();
    return response;
}

}  // namespace

// `pages` is not owned and must outlive the service.
Service::Service(ServiceContext context, Log log, HostRule hosts, const TeacherPages* pages)
    : context_(std::move(context)), log_(std::move(log)), hosts_(std::move(hosts)), pages_(pages) {}

void Service::handle(const HttpRequest& request, Respond respond) const {
    // Before anything else, so a refused request reaches no page or script. Any other result falls
    // through the switch and goes on.
    switch (originRefusal(hosts_, request.host, request.origin)) {
    case 421:
        return respond(plain(421, "this service does not answer to that host name\n"));
    case 403:
        return respond(plain(403, "requests from other sites are refused\n"));
    }
    if (request.path == "/" || pathNames(request.path, wire::menuPage)) return respond(page(request));
    // Without pages, these paths go on to the script table.
    if (pages_ && TeacherPages::owns(request.path)) {
        try {
            // `respond` is passed as a copy, since the catch below may still need it.
            return pages_->handle(request, respond);
        } catch (const std::exception& error) {
            if (log_) log_(std::string("/professor: ") + error.what());
            return respond(plain(503, "the service cannot answer now; try again\n"));
        }
    }

    auto script = std::find_if(std::begin(scripts), std::end(scripts),
                               [&](const NamedScript& s) { return pathNames(request.path, s.name); });
    if (script == std::end(scripts)) return respond(plain(404, "not found\n"));
    if (request.method != "POST") return respond(methodNotAllowed("POST"));
    if (!isFormContent(request.contentType)) {
        return respond(plain(415, "the body must be application/x-www-form-urlencoded in UTF-8\n"));
    }
    auto fields = wire::decodeForm(request.body);
    if (!fields) return respond(plain(400, "the body is not a valid form\n"));

    // The request had no effect when the service fails (storage operations
    // are atomic); the app sees a transport error, and a report it sent is
    // not counted as delivered.
    Answer answer([respond](FormFields variables) { respond(formReply(variables)); },
                  [respond, log = log_, path = request.path](std::string_view what) {
                      // The path comes from the client, so it is escaped for the log.
                      if (log) log(logValue(path) + ": " + std::string(what));
                      respond(plain(503, "the service cannot answer now; try again\n"));
                  });
    try {
        script->answer(context_, ScriptCall{*fields, request.clientAddress}, answer);
    } catch (const std::exception& error) {
        // A script that throws gets the same log line and 503 as one that reports its failure
        // later.
        answer.failed(error.what());
    }
}

HttpResponse Service::handle(const HttpRequest& request) const {
    // Shared, because Respond can be copied and may be called from another thread.
    auto answered = std::make_shared<std::promise<HttpResponse>>();
    auto response = answered->get_future();
    handle(request, Respond([answered](HttpResponse r) { answered->set_value(std::move(r)); }));
    // Blocks until the answer comes. If every copy of the Respond goes without one, `get` throws a
    // broken promise instead of waiting forever.
    return response.get();
}

}  // namespace server
