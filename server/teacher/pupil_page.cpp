// A pupil of one of the teacher's classes: their answers per day over the
// last weeks, each level-3 question by how it went at the first try, level
// 1 by exercise type (all of the class's school year, dated by when the
// pupil answered), their counters per app with when the platform received
// them, and the two actions on the pupil's account.
#include <algorithm>

#include "server/teacher/answer_calendar.h"
#include "server/teacher/answer_figures.h"
#include "server/teacher/day_calendar.h"
#include "server/teacher/exercise_table.h"
#include "server/teacher/first_try.h"
#include "server/teacher/formatting.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"
#include "server/teacher/pupil_totals.h"
#include "wire/protocol.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

/// The weeks of the calendar of answers per day.
constexpr int calendarWeeks = 4;

// `column` repeats the table's heading in `data-rotulo`, so the two texts should change together.
// Without a time the cell holds `format::none` and no `time` element, which would need a valid
// `datetime`.
Markup dateCell(const char* column, std::optional<std::int64_t> time) {
    if (!time) return compose("<td class=\"n largo\" data-rotulo=\"{}\">{}</td>", column, format::none);
    return compose("<td class=\"n largo\" data-rotulo=\"{}\"><time datetime=\"{}\">{}</time></td>", column,
                   format::isoDay(time), format::day(time));
}

// Both numbers must match: a row with the same app number under another group is another app.
bool isThisApp(const PupilProgress& row) {
    return row.group == wire::progress::thisAppNumber && row.app == wire::progress::thisAppNumber;
}

// Other apps are shown by their numbers alone: group 2, app 7 gives "Aplicação 2/7".
Markup appName(const PupilProgress& row) {
    return isThisApp(row) ? compose("Múltiplos e Divisores") : compose("Aplicação {}/{}", row.group, row.app);
}

/// This app's row first, the others (other apps of the platform) after it.
Markup progressTable(std::vector<PupilProgress> progress) {
    if (progress.empty()) return compose("<p>Ainda não respondeu a nenhuma pergunta.</p>\n");
    // `progress` is taken by value because this reorders it; the caller's report stays as it was.
    // The stable form keeps the other apps in the order they came: A, B, this app, C becomes this
    // app, A, B, C.
    std::stable_partition(progress.begin(), progress.end(), isThisApp);
    Markup rows = html::joined(progress, [](const PupilProgress& row) {
        const Counters& counters = row.counters;
        // The cells must follow the order of the headings in the `thead` below, the two dates
        // last.
        return compose("<tr><th scope=\"row\">{}</th><td class=\"n\" data-rotulo=\"Certas\">{}</td>"
                       "<td class=\"n\" data-rotulo=\"Respostas\">{}</td><td class=\"n\" data-rotulo=\"% certas\">{}</td>"
                       "<td class=\"n\" data-rotulo=\"Sessões\">{}</td>{}{}</tr>\n",
                       appName(row), counters.right, counters.answers, format::share(counters.right, counters.answers),
                       counters.runs, dateCell("Primeira receção", row.firstReportAt),
                       dateCell("Última receção", row.lastReportAt));
    });
    return compose("<p>Certas e respostas de cada aplicação desde o início; sessões: as vezes que o aluno abriu a"
                   " aplicação e respondeu; receção: o dia em que a plataforma recebeu as respostas (dias depois de"
                   " respondidas, se o dispositivo esteve sem ligação).</p>\n"
                   "<div class=\"rolar\"><table class=\"cartoes\">\n<thead><tr><th scope=\"col\">Aplicação</th>"
                   "<th scope=\"col\" class=\"n\">Certas</th><th scope=\"col\" class=\"n\">Respostas</th>"
                   "<th scope=\"col\" class=\"n\">% certas</th><th scope=\"col\" class=\"n\">Sessões</th>"
                   "<th scope=\"col\" class=\"n\">Primeira receção</th><th scope=\"col\" class=\"n\">Última receção</th>"
                   "</tr></thead>\n<tbody>\n{}</tbody>\n</table></div>\n",
                   rows);
}

// Builds the list and its tally in one pass, since the tally stands above the list but is known
// only after the loop. Each question adds to exactly one count, so the four counts sum to
// `questionCount`.
Markup questionList(const PupilAnswers& answers) {
    // Indexed by the value of FirstTry, so its states must stay within 0 to 3; a fifth state needs
    // a longer array.
    int counts[4] = {};
    bool unrecorded = false;
    Markup items;
    for (int question = 1; question <= questionCount; ++question) {
        // Questions are numbered from 1 and stored from 0: question 1 is `questions[0]`. The array
        // must hold at least `questionCount` states.
        FirstTry state = answers.questions[static_cast<std::size_t>(question - 1)];
        ++counts[static_cast<int>(state)];
        unrecorded = unrecorded || state == FirstTry::Unrecorded;
        const FirstTryLook& look = lookOf(state);
        // The sign is hidden from screen readers, which get the same state from `look.words`.
        items += compose("<li class=\"{}\"><span class=\"sinal {}\" aria-hidden=\"true\">{}</span>"
                         " <span class=\"titulo\">{}</span> <span class=\"estado\">{}</span></li>\n",
                         look.className, look.className, look.sign, questionLabel(question), look.words);
    }
    int withoutResult = counts[static_cast<int>(FirstTry::Unrecorded)];
    // Shown only when there is such a question, with the word agreeing in number: 1 gives "1
    // respondida", 3 gives "3 respondidas".
    Markup unrecordedCount = unrecorded ? compose(" · {} {} sem resultado registado", withoutResult,
                                                  withoutResult == 1 ? "respondida" : "respondidas")
                                        : Markup{};
    return compose("<p class=\"totais\">{} certas à primeira · {} erradas à primeira · {} por tentar{}</p>\n"
                   "<ol class=\"questoes\">\n{}</ol>\n",
                   counts[static_cast<int>(FirstTry::Right)], counts[static_cast<int>(FirstTry::Wrong)],
                   counts[static_cast<int>(FirstTry::NotTried)], unrecordedCount, items);
}

// Two separate POST forms, each with its own copy of the session's token, because a browser sends
// only the fields of the form submitted. The first is answered with the page that shows the
// password, the second with a redirect back to this page.
Markup accountActions(const TeacherCall& call, std::int64_t pupilId) {
    return compose(
        "<section aria-labelledby=\"conta\" class=\"conta\">\n<h2 id=\"conta\">Conta do aluno</h2>\n"
        "<form method=\"post\" action=\"/professor/alunos/{}/palavra-chave\">{}\n"
        "<p>Uma nova palavra-chave substitui a atual, que deixa de servir, e termina as entradas lembradas"
        " nos dispositivos do aluno. É mostrada uma única vez, para a entregar ao aluno.</p>\n"
        "<p><button type=\"submit\">Dar uma nova palavra-chave</button></p></form>\n"
        "<form method=\"post\" action=\"/professor/alunos/{}/sessoes\">{}\n"
        "<p>Terminar as sessões obriga o aluno a entrar outra vez com a palavra-chave em todos os"
        " dispositivos.</p>\n"
        "<p><button type=\"submit\" class=\"secundario\">Terminar todas as sessões</button></p></form>\n"
        "</section>\n",
        pupilId, csrfField(call.teacher), pupilId, csrfField(call.teacher));
}

}  // namespace

// Reads the pupil and then the answers, both under the teacher's id, and gives the same "not
// found" page when either read comes back empty. Everything after that only formats what was read;
// nothing is written.
HttpResponse pupilPage(const TeacherCall& call, std::int64_t pupilId) {
    auto report = call.context.storage.pupilReport(call.teacher.teacherId, pupilId);
    if (!report) return notFound(&call.teacher);
    // Read once and used throughout, so that the days fetched, the calendar drawn and the time
    // shown agree even when midnight passes meanwhile.
    std::int64_t now = call.context.now();
    // The start of the calendar's first day limits what is asked for. `dayCalendar` below gets the
    // same `now` and `calendarWeeks`; changing only one of the two calls would leave days drawn
    // without their answers, or fetched and not drawn.
    auto summary = call.context.storage.pupilAnswers(call.teacher.teacherId, pupilId,
                                                     daysOfLastWeeks(now, calendarWeeks).front().start);
    if (!summary) return notFound(&call.teacher);
    const ClassPupil& pupil = report->pupil;
    const ClassInfo& info = report->classInfo;
    PupilTotals totals = totalsOf(pupil.progress);
    auto byPupil = answersByPupil(*summary);
    // A pupil with no answers kept has no entry in `byPupil` and starts from an empty
    // PupilAnswers, so the page is still drawn in full. `totals.answered` is joined in as in
    // `classRows`, which keeps this page in step with the class page.
    PupilAnswers answers = withFlags(byPupil.count(pupil.id) ? byPupil[pupil.id] : PupilAnswers{}, totals.answered);
    // Dated by the answers kept; before the platform kept them, by the reports' arrival.
    auto first = answers.firstAnsweredAt ? answers.firstAnsweredAt : totals.firstReportAt;
    // Each date falls back by itself, so the first and the last can come from different sources.
    // Both stay empty for a pupil with neither answers nor reports.
    auto last = answers.lastAnsweredAt ? answers.lastAnsweredAt : totals.lastReportAt;
    std::string className = format::className(info.code, info.yearCode);

    Markup notice;
    auto done = call.request.query.find("feito");
    // The value is the one `endPupilSessions` puts in its redirect. The query's text is only
    // compared, never written into the page, and any other value shows no notice.
    if (done != call.request.query.end() && done->second == "sessoes") {
        notice = compose("<p class=\"aviso\" role=\"status\">Todas as sessões do aluno terminaram: vai ter de entrar"
                         " outra vez com a palavra-chave.</p>\n");
    }
    // Number 0 means none, as in the class's order, and leaves the line without this part; 7 gives
    // " · n.º 7".
    Markup number = pupil.classNumber > 0 ? compose(" · n.º {}", pupil.classNumber) : Markup{};
    // The values fill the placeholders by position, so a new section needs its value at the same
    // place in the list. `number` and `notice` may be empty and then leave no trace. Each
    // `aria-labelledby` names the id of its own heading, so the ids must stay unique across the
    // page, including "conta" from `accountActions`.
    Markup content = compose(
        "<h1>{}</h1>\n<p class=\"sub\">Turma {}{} · utilizador <span class=\"utilizador\">{}</span></p>\n{}"
        "<p class=\"sub\">Primeira resposta: {} · Última resposta: {}</p>\n"
        "<p class=\"sub\">Situação a <time datetime=\"{}\">{} às {}</time></p>\n"
        "<section aria-labelledby=\"por-dia\">\n<h2 id=\"por-dia\">Respostas por dia</h2>\n{}</section>\n"
        "<section aria-labelledby=\"questoes\">\n<h2 id=\"questoes\">Questões do nível 3</h2>\n{}</section>\n"
        "<section aria-labelledby=\"nivel1\">\n<h2 id=\"nivel1\">Nível 1 por tipo de exercício</h2>\n{}</section>\n"
        "<section aria-labelledby=\"respostas\">\n<h2 id=\"respostas\">Respostas por aplicação</h2>\n{}</section>\n{}",
        pupil.fullName, className, number, pupil.userName, notice, format::day(first), format::day(last),
        format::isoMinute(now), format::day(now), format::hourAndMinute(now),
        dayCalendar(summary->hours, now, calendarWeeks), questionList(answers),
        exerciseTypeTable(answers.types, "do aluno"), progressTable(pupil.progress), accountActions(call, pupil.id));
    // The trail ends at the class, since the pupil is the page itself; the new password's page
    // adds the pupil as a third link. The frame only points to the teacher, who must last until
    // `framed` has returned.
    Frame frame{pupil.fullName,
                &call.teacher,
                {{"As minhas turmas", "/professor/turmas"},
                 {className, "/professor/turmas/" + std::to_string(info.id)}}};
    return htmlResponse(200, framed(frame, content));
}

}  // namespace server::pages
