// The login of the teachers' pages. Every refusal (an unknown code, a
// teacher without a password, a wrong password, a delayed code, a form that
// no teacher could send) gives the same page, and every code that could
// exist costs the same hash check, so that the page never tells whether a
// teacher code exists. Pupils know their teacher's code, so its failures
// could lock the teacher out: a login from the teacher's own browser, which
// carries the device cookie of an earlier login, counts against that
// cookie instead (device_cookie.h).
#include "wire/field_rules.h"
#include "server/teacher/cookies.h"
#include "server/teacher/device_cookie.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

constexpr const char* codeField = "codigo";
constexpr const char* passwordField = "palavra-chave";

Markup noticeOf(LoginNotice notice) {
    switch (notice) {
    case LoginNotice::None: return {};
    case LoginNotice::Refused:
        return compose("<p class=\"aviso erro\" role=\"alert\">O código de professor ou a palavra-chave não estão"
                       " certos.</p>\n");
    case LoginNotice::LoggedOut: return compose("<p class=\"aviso\" role=\"status\">Saiu da área do professor.</p>\n");
    }
    return {};
}

const std::string* formValue(const wire::FormFields& form, const char* name) {
    auto found = form.find(name);
    return found == form.end() ? nullptr : &found->second;
}

/// The name under which the limiter counts a teacher code's failures: apart
/// from the pupils' user names, which could be spelt the same.
std::string limiterName(std::string_view code) { return "professor:" + std::string(code); }

/// The name under which it counts those of one device cookie.
std::string deviceLimiterName(std::string_view cookieId) { return "dispositivo:" + std::string(cookieId); }

/// The name the attempt counts under: the device cookie's, when the request
/// carries a valid one for this teacher whose own limit it has not reached;
/// else the code's.
std::string countedName(const PagesContext& context, const HttpRequest& request, const std::string& code) {
    auto cookie = cookieValue(request.cookie, deviceCookieName(code));
    if (!cookie) return limiterName(code);
    auto account = context.storage.findTeacherAccount(code);
    auto id = account ? deviceCookieId(*cookie, code, account->passwordHash) : std::nullopt;
    if (!id) return limiterName(code);
    std::string device = deviceLimiterName(*id);
    // A cookie past its own limit is worth no more than none.
    return context.limiter.hold(device, request.clientAddress, context.now()).refused ? limiterName(code) : device;
}

struct Attempt {
    std::string code;
    std::string password;
    std::string address;
    std::string countedAs;  ///< the limiter's name for it
};

/// On a hash worker. A code without an account, or a teacher without a
/// password, is checked against a hash all the same, so that its answer
/// takes as long.
HttpResponse check(const PagesContext& context, const TeacherSessions& sessions, const Attempt& attempt) {
    const std::string& name = attempt.countedAs;
    // Earlier checks may have started a delay since the attempt was queued.
    if (context.limiter.hold(name, attempt.address, context.now()).refused) {
        return loginPage(LoginNotice::Refused, attempt.code);
    }
    auto account = context.storage.findTeacherAccount(attempt.code);
    bool hasPassword = account && !account->passwordHash.empty();
    const std::string& hash = hasPassword ? account->passwordHash : context.passwords.unknownUserHash();
    if (!context.passwords.verify(hash, attempt.password) || !hasPassword) {
        context.limiter.failed(name, attempt.address, context.now());
        return loginPage(LoginNotice::Refused, attempt.code);
    }
    context.limiter.succeeded(name, context.now());
    std::string stored = renewOutdatedHash(context, PasswordOwner::Teacher, account->id, account->passwordHash,
                                           attempt.password);
    HttpResponse response = seeOther("/professor/turmas");
    response.headers.emplace_back("Set-Cookie", sessionCookie(sessions.start(account->id), context.secure));
    // A new device cookie at every login: the one the browser had (if any)
    // is replaced, and its count was cleared above.
    response.headers.emplace_back("Set-Cookie", deviceCookie(deviceCookieName(attempt.code),
                                                             newDeviceCookie(attempt.code, stored), context.secure));
    return response;
}

}  // namespace

HttpResponse loginPage(LoginNotice notice, std::string_view code) {
    Markup content = compose(
        "<div class=\"entrada\">\n<h1>Área do professor</h1>\n"
        "<p>Veja como as suas turmas estão a jogar <strong>Múltiplos e Divisores</strong>.</p>\n{}"
        "<form method=\"post\" action=\"/professor\" class=\"cartao\">\n"
        "<p><label for=\"codigo\">Código de professor</label>\n"
        "<input id=\"codigo\" name=\"codigo\" value=\"{}\" required maxlength=\"32\" autocomplete=\"username\""
        " autocapitalize=\"none\" spellcheck=\"false\"></p>\n"
        "<p><label for=\"palavra-chave\">Palavra-chave</label>\n"
        "<input id=\"palavra-chave\" name=\"palavra-chave\" type=\"password\" required maxlength=\"1024\""
        " autocomplete=\"current-password\"></p>\n"
        "<p><button type=\"submit\">Entrar</button></p>\n</form>\n"
        "<p class=\"nota\">O código é o mesmo que os alunos escrevem quando se registam. A palavra-chave é dada"
        " pelo administrador da plataforma.</p>\n</div>\n",
        noticeOf(notice), code);
    return htmlResponse(200, framed({"Entrar", nullptr, {}}, content));
}

void logIn(const PagesContext& context, const TeacherSessions& sessions, const HttpRequest& request,
           const wire::FormFields& form, const Respond& respond) {
    const std::string* code = formValue(form, codeField);
    const std::string* password = formValue(form, passwordField);
    if (!code || !password || !wire::rules::isCode(*code) || !wire::rules::isLoginPassword(*password)) {
        // No teacher has such a code: refused without a check, and uncounted.
        return respond(loginPage(LoginNotice::Refused, code && wire::rules::isCode(*code) ? *code : ""));
    }
    // While the code (or the device cookie) is delayed, every attempt is
    // refused unchecked, a right one too, so that the delay cannot test
    // passwords; while the address is, each attempt waits a moment first.
    Attempt attempt{*code, *password, request.clientAddress, countedName(context, request, *code)};
    LoginHold hold = context.limiter.hold(attempt.countedAs, attempt.address, context.now());
    if (hold.refused) return respond(loginPage(LoginNotice::Refused, *code));
    afterHold(context, hold, [&context, &sessions, respond, attempt = std::move(attempt)] {
        answerFromHashPool(context, attempt.address, respond,
                           [&context, &sessions, attempt] { return check(context, sessions, attempt); });
    });
}

}  // namespace server::pages
