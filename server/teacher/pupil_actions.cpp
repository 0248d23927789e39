// What a teacher can do to a pupil's account: give a new password, shown
// once to be passed on (the app has no way to change one, so it is the
// pupil's password from then on, and the pupil's remembered logins end with
// the old one), and end all the pupil's sessions.
#include "server/rules/readable_password.h"
#include "server/teacher/formatting.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"

namespace server::pages {

using html::compose;

namespace {

/// On a hash worker: the new password's page, or the page that does not
/// exist when the pupil is not the teacher's.
HttpResponse giveNewPassword(const PagesContext& context, const SignedIn& teacher, std::int64_t pupilId) {
    auto report = context.storage.pupilReport(teacher.teacherId, pupilId);
    if (!report) return notFound(&teacher);
    std::string password = readablePassword();
    if (!context.storage.setPupilPassword(teacher.teacherId, pupilId, context.passwords.hash(password))) {
        return notFound(&teacher);
    }
    const ClassPupil& pupil = report->pupil;
    std::string pupilPage = "/professor/alunos/" + std::to_string(pupil.id);
    std::string className = format::className(report->classInfo.code, report->classInfo.yearCode);
    auto content = compose(
        "<h1>Nova palavra-chave</h1>\n<p>A nova palavra-chave de <strong>{}</strong> (utilizador"
        " <span class=\"utilizador\">{}</span>) é:</p>\n"
        "<p class=\"segredo\"><code>{}</code></p>\n"
        "<p>Entregue-a ao aluno: é com ela que passa a entrar. Só é mostrada agora; esta página não a volta a"
        " mostrar. A palavra-chave anterior já não serve, e as entradas lembradas nos dispositivos do aluno"
        " terminaram.</p>\n"
        "<p><a class=\"botao\" href=\"{}\">Voltar à página do aluno</a></p>\n",
        pupil.fullName, pupil.userName, password, pupilPage);
    Frame frame{"Nova palavra-chave",
                &teacher,
                {{"As minhas turmas", "/professor/turmas"},
                 {className, "/professor/turmas/" + std::to_string(report->classInfo.id)},
                 {pupil.fullName, pupilPage}}};
    return htmlResponse(200, framed(frame, content));
}

}  // namespace

void newPupilPassword(const TeacherCall& call, std::int64_t pupilId, const Respond& respond) {
    answerFromHashPool(call.context, call.request.clientAddress, respond, [&context = call.context, teacher = call.teacher, pupilId] {
        return giveNewPassword(context, teacher, pupilId);
    });
}

HttpResponse endPupilSessions(const TeacherCall& call, std::int64_t pupilId) {
    if (!call.context.storage.endPupilSessions(call.teacher.teacherId, pupilId)) return notFound(&call.teacher);
    return seeOther("/professor/alunos/" + std::to_string(pupilId) + "?feito=sessoes");
}

}  // namespace server::pages
