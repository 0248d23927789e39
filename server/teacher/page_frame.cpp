/*
 * Builds the HTML that surrounds each page and the responses that carry it. A handler fills a
 * Frame, `framed` sets the bar, the trail and the content into one document, and `htmlResponse`
 * turns that into a response with its headers; the error pages here take the same path. `seeOther`
 * skips the document and adds the headers itself. `answerFromHashPool` is the route for slow work:
 * it hands the work to the pool and sends the page later, from one of three ends (done, failed,
 * busy).
 */
#include "server/teacher/page_frame.h"

#include <exception>

#include "server/teacher/page_handlers.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

// No crumbs give no `nav` at all, so that a page without a trail has no empty landmark.
Markup trailOf(const std::vector<Crumb>& trail) {
    if (trail.empty()) return {};
    Markup items = html::joined(trail, [](const Crumb& crumb) {
        return compose("<li><a href=\"{}\">{}</a></li>", crumb.href, crumb.label);
    });
    return compose("<nav class=\"trilho\" aria-label=\"Onde está\"><ol>{}</ol></nav>\n", items);
}

// A null `teacher` gives the bar without name and logout. The logout is a POST form with the
// session's token, not a link, since it changes the session.
Markup topBar(const SignedIn* teacher) {
    if (!teacher) {
        return compose("<header class=\"topo\"><p class=\"marca\">Velkaria <span>Área do professor</span></p></header>\n");
    }
    return compose("<header class=\"topo\"><p class=\"marca\">Velkaria <span>Área do professor</span></p>\n"
                   "<div class=\"quem\"><p>{}</p>\n"
                   "<form method=\"post\" action=\"/professor/sair\">{}<button type=\"submit\" class=\"discreto\">"
                   "Sair</button></form></div></header>\n",
                   teacher->teacherName, csrfField(*teacher));
}

}  // namespace

// The four values fill the placeholders by position: title, bar, trail, content. The "saltar" link
// needs the `main` element to keep the id "conteudo".
Markup framed(const Frame& frame, const Markup& content) {
    return compose("<!DOCTYPE html>\n<html lang=\"pt-PT\">\n<head>\n<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   "<title>{} — Velkaria</title>\n"
                   "<link rel=\"stylesheet\" href=\"/professor/estilo.css\">\n</head>\n<body>\n"
                   "<a class=\"saltar\" href=\"#conteudo\">Saltar para o conteúdo</a>\n{}"
                   "<main id=\"conteudo\">\n{}{}</main>\n"
                   "<footer class=\"rodape\"><p>Múltiplos e Divisores · plataforma Velkaria</p></footer>\n"
                   "</body>\n</html>\n",
                   frame.title, topBar(frame.teacher), trailOf(frame.trail), content);
}

Markup csrfField(const SignedIn& teacher) {
    return compose("<input type=\"hidden\" name=\"csrf\" value=\"{}\">", teacher.csrfToken);
}

// Appends and does not replace, so call it once per response: those from `htmlResponse` and
// `seeOther` have the headers already. With only 'self' for scripts and styles, the browser
// ignores inline scripts, `style` elements and `style` attributes, so markup must not rely on
// them.
void addPrivacyHeaders(HttpResponse& response) {
    response.headers.emplace_back("Content-Security-Policy",
                                  "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self';"
                                  " form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    response.headers.emplace_back("Referrer-Policy", "same-origin");
}

HttpResponse htmlResponse(int status, const Markup& page) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = page.text();
    addPrivacyHeaders(response);
    return response;
}

// After a 303 the browser fetches `location` with GET, so reloading the page it lands on does not
// post the form again.
HttpResponse seeOther(std::string location) {
    HttpResponse response;
    response.status = 303;
    response.headers.emplace_back("Location", std::move(location));
    addPrivacyHeaders(response);
    return response;
}

HttpResponse notFound(const SignedIn* teacher) {
    Frame frame{"Página não encontrada", teacher, {}};
    // The link back needs a session, so it is offered only to a signed-in teacher.
    if (teacher) frame.trail.push_back({"As minhas turmas", "/professor/turmas"});
    return htmlResponse(404, framed(frame, compose("<h1>Página não encontrada</h1>\n"
                                                   "<p>Esta página não existe, ou não é de uma das suas turmas.</p>\n")));
}

// `allowed` becomes the Allow header as given, which HTTP requires with a 405. No teacher is
// passed in, so the bar shows no name.
HttpResponse methodNotAllowed(std::string allowed) {
    HttpResponse response = htmlResponse(
        405, framed({"Pedido não aceite", nullptr, {}},
                    compose("<h1>Pedido não aceite</h1>\n<p>Esta página não aceita este tipo de pedido.</p>\n")));
    response.headers.emplace_back("Allow", std::move(allowed));
    return response;
}

HttpResponse formRefused(const SignedIn& teacher) {
    Frame frame{"Pedido recusado", &teacher, {{"As minhas turmas", "/professor/turmas"}}};
    return htmlResponse(403, framed(frame, compose("<h1>Pedido recusado</h1>\n"
                                                   "<p>O formulário já não é válido. Volte à página, recarregue-a"
                                                   " e tente de novo.</p>\n")));
}

// The page tells the reader that nothing was changed, so answer with it only when that holds.
HttpResponse serviceFailed() {
    return htmlResponse(503, framed({"Serviço indisponível", nullptr, {}},
                                    compose("<h1>Serviço indisponível</h1>\n<p>A plataforma não conseguiu responder."
                                            " Nada foi alterado. Tente de novo daqui a pouco.</p>\n")));
}

// Also a 503, told from `serviceFailed` by Retry-After, a plain number of seconds: 5 s is sent as
// "5".
HttpResponse serviceBusy(std::chrono::seconds retryAfter) {
    HttpResponse response = htmlResponse(503, framed({"Serviço ocupado", nullptr, {}},
                                    compose("<h1>Serviço ocupado</h1>\n<p>A plataforma está muito ocupada neste"
                                            " momento. Nada foi alterado. Tente de novo daqui a pouco.</p>\n")));
    response.headers.emplace_back("Retry-After", std::to_string(retryAfter.count()));
    return response;
}

void answerFromHashPool(const PagesContext& context, const std::string& address, const Respond& respond,
                        std::function<HttpResponse()> work) {
    // The callbacks can run after this call has returned, so they hold their own copies of
    // `respond`, `work` and `log`. Whatever `work` refers to must last as long: `newPupilPassword`
    // copies the teacher for this and keeps only the context by reference.
    context.hashes.submit(
        address,
        [respond, work = std::move(work), log = context.log] {
            try {
                respond(work());
            } catch (const std::exception& error) {
                // `log` may be empty, and calling an empty std::function throws.
                if (log) log(std::string("/professor: ") + error.what());
                respond(serviceFailed());
            }
        },
        [&delayed = context.delayed, respond](HashPool::Clock::duration retryAfter) {
            // The busy page is built now, with the wait known at this moment, but sent only after
            // `busyReplyPause`. `delayed` is held by reference and must outlive the pool's
            // callbacks.
            delayed.after(busyReplyPause, [respond, page = serviceBusy(wholeSecondsToWait(retryAfter))] { respond(page); });
        });
}

}  // namespace server::pages
