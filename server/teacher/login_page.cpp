// The login of the teachers' pages. Every refusal (an unknown code, a
// teacher without a password, a wrong password, a form that is not one)
// gives the same page after the same work, so that the page never tells
// whether a teacher code exists.
#include "server/field_rules.h"
#include "server/teacher/cookies.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"

namespace server::pages {

using html::fill;
using html::Markup;

namespace {

constexpr const char* codeField = "codigo";
constexpr const char* passwordField = "palavra-chave";

Markup noticeOf(LoginNotice notice) {
    switch (notice) {
    case LoginNotice::None: return {};
    case LoginNotice::Refused:
        return fill("<p class=\"aviso erro\" role=\"alert\">O código de professor ou a palavra-chave não estão"
                    " certos.</p>\n");
    case LoginNotice::LoggedOut: return fill("<p class=\"aviso\" role=\"status\">Saiu da área do professor.</p>\n");
    }
    return {};
}

const std::string* formValue(const wire::FormFields& form, const char* name) {
    auto found = form.find(name);
    return found == form.end() ? nullptr : &found->second;
}

/// A hash that no password matches in practice, checked in place of a
/// missing one so that an unknown code costs what a known one does.
const std::string& standInHash(const PasswordHasher& passwords) {
    static const std::string hash = passwords.hash("a teacher without a password has none");
    return hash;
}

}  // namespace

HttpResponse loginPage(LoginNotice notice, std::string_view code) {
    Markup content = fill(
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

HttpResponse logIn(const PagesContext& context, const TeacherSessions& sessions, const wire::FormFields& form) {
    const std::string* code = formValue(form, codeField);
    const std::string* password = formValue(form, passwordField);
    std::string shownCode = code && rules::isCode(*code) ? *code : "";
    if (!code || !password || !rules::isCode(*code) || !rules::isLoginPassword(*password)) {
        return loginPage(LoginNotice::Refused, shownCode);
    }
    auto account = context.storage.findTeacherAccount(*code);
    bool hasPassword = account && !account->passwordHash.empty();
    bool right = context.passwords.verify(hasPassword ? account->passwordHash : standInHash(context.passwords),
                                          *password);
    if (!hasPassword || !right) return loginPage(LoginNotice::Refused, shownCode);

    HttpResponse response = seeOther("/professor/turmas");
    response.headers.emplace_back("Set-Cookie", sessionCookie(sessions.start(account->id), context.secure));
    return response;
}

}  // namespace server::pages
