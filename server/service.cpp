#include "server/service.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "wire/form_codec.h"

namespace server {

const std::string* field(const FormFields& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

namespace {

using Answer = FormFields (*)(const ServiceContext&, const FormFields&);

struct Script {
    std::string_view name;
    Answer answer;
};

constexpr Script scripts[] = {
    {wire::login::script, &answerLogin},
    {wire::relogin::script, &answerRelogin},
    {wire::progress::script, &answerProgress},
    {wire::registration::script, &answerRegistration},
};

/// True when `path` is "/" and `name`: the scripts and pages sit at the root.
bool pathNames(std::string_view path, std::string_view name) {
    return path.size() == name.size() + 1 && path.front() == '/' && path.substr(1) == name;
}

HttpResponse plain(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

HttpResponse methodNotAllowed(std::string allowed) {
    HttpResponse response = plain(405, "method not allowed\n");
    response.headers.emplace_back("Allow", std::move(allowed));
    return response;
}

std::string lowerTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

/// application/x-www-form-urlencoded, in UTF-8 when a charset is named.
bool isFormContent(std::string_view contentType) {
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

Service::Service(ServiceContext context, Log log, const TeacherPages* pages)
    : context_(std::move(context)), log_(std::move(log)), pages_(pages) {}

HttpResponse Service::handle(const HttpRequest& request) const {
    if (request.path == "/" || pathNames(request.path, wire::menuPage)) return page(request);
    if (pages_ && TeacherPages::owns(request.path)) {
        try {
            return pages_->handle(request);
        } catch (const std::exception& error) {
            if (log_) log_(std::string("/professor: ") + error.what());
            return plain(503, "the service cannot answer now; try again\n");
        }
    }

    auto script = std::find_if(std::begin(scripts), std::end(scripts),
                               [&](const Script& s) { return pathNames(request.path, s.name); });
    if (script == std::end(scripts)) return plain(404, "not found\n");
    if (request.method != "POST") return methodNotAllowed("POST");
    if (!isFormContent(request.contentType)) {
        return plain(415, "the body must be application/x-www-form-urlencoded in UTF-8\n");
    }
    auto fields = wire::decodeForm(request.body);
    if (!fields) return plain(400, "the body is not a valid form\n");

    try {
        HttpResponse response;
        response.body = wire::encodeForm(script->answer(context_, *fields));
        return response;
    } catch (const std::exception& error) {
        // The request had no effect (storage operations are atomic); the app
        // sees a transport error, and a report it sent is not counted as
        // delivered.
        if (log_) log_(std::string(request.path) + ": " + error.what());
        return plain(503, "the service cannot answer now; try again\n");
    }
}

}  // namespace server
