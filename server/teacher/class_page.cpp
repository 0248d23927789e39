// A class, for planning the next lesson: the questions most missed at the
// first try and the pupils with no answer in the last seven days first;
// then the class's answers per week, each level-3 question by how it went
// at the first try, level 1 by exercise type, every pupil against every
// question, and one row per pupil with their totals, ordered by any column
// through plain links (the server sorts). The figures are of the class's
// school year, dated by when the pupils answered.
#include "server/teacher/answer_calendar.h"
#include "server/teacher/bar_chart.h"
#include "server/teacher/exercise_table.h"
#include "server/teacher/formatting.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"
#include "server/teacher/pupil_order.h"
#include "server/teacher/question_matrix.h"
#include "server/teacher/question_table.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

struct Column {
    PupilColumn column;
    const char* label;
    bool number;  ///< right-aligned, ordered from the largest on the first click
};

constexpr Column columns[] = {
    {PupilColumn::Number, "N.º", true},          {PupilColumn::Name, "Nome", false},
    {PupilColumn::UserName, "Utilizador", false}, {PupilColumn::Right, "Certas", true},
    {PupilColumn::Answers, "Respostas", true},    {PupilColumn::Share, "% certas", true},
    {PupilColumn::Runs, "Sessões", true},         {PupilColumn::LastReport, "Última resposta", true},
};

/// The weeks of the chart, and the days without an answer that make a
/// pupil one to look for.
constexpr int chartWeeks = 8;
constexpr int quietDays = 7;
constexpr std::size_t mostMissedShown = 5;

Markup numberClass(const Column& column) { return column.number ? compose(" class=\"n\"") : Markup{}; }

/// On a phone's card the user name comes first and the last report's date
/// takes a line of its own.
Markup cellClass(const Column& column) {
    switch (column.column) {
    case PupilColumn::UserName: return compose(" class=\"largo primeiro\"");
    case PupilColumn::LastReport: return compose(" class=\"n largo\"");
    default: return numberClass(column);
    }
}

Markup headerCell(const Column& column, PupilOrder shown, std::int64_t classId) {
    bool current = shown.column == column.column;
    // The first click on a column of counts shows the largest first; the
    // number in class and the names go up.
    bool firstDown = column.number && column.column != PupilColumn::Number;
    PupilOrder next{column.column, current ? !shown.descending : firstDown};
    Markup sorted;
    if (current) {
        sorted = shown.descending ? compose(" aria-sort=\"descending\"") : compose(" aria-sort=\"ascending\"");
    }
    Markup arrow = !current ? Markup{} : shown.descending ? compose("<span aria-hidden=\"true\"> ▼</span>")
                                                           : compose("<span aria-hidden=\"true\"> ▲</span>");
    Markup how = next.descending ? compose("<span class=\"sr\">, ordenar do maior para o menor</span>")
                                 : compose("<span class=\"sr\">, ordenar do menor para o maior</span>");
    return compose("<th scope=\"col\"{}{}><a href=\"/professor/turmas/{}?{}\">{}{}{}</a></th>",
                   numberClass(column), sorted, classId, orderQuery(next), column.label,
                   how, arrow);
}

Markup valueIn(PupilColumn column, const ClassRow& row) {
    const ClassPupil& pupil = *row.pupil;
    const PupilTotals& totals = row.totals;
    switch (column) {
    case PupilColumn::Number: return pupil.classNumber > 0 ? compose("{}", pupil.classNumber) : compose("{}", format::none);
    case PupilColumn::Name: return compose("<a href=\"/professor/alunos/{}\">{}</a>", pupil.id, pupil.fullName);
    case PupilColumn::UserName: return compose("{}", pupil.userName);
    case PupilColumn::Right: return compose("{}", totals.right);
    case PupilColumn::Answers: return compose("{}", totals.answers);
    case PupilColumn::Share: return compose("{}", format::share(totals.right, totals.answers));
    case PupilColumn::Runs: return compose("{}", totals.runs);
    case PupilColumn::LastReport:
        if (!row.lastAnswerAt) return compose("{}", format::none);
        return compose("<time datetime=\"{}\">{}</time>", format::isoDay(row.lastAnswerAt),
                       format::day(row.lastAnswerAt));
    }
    return {};
}

/// The pupil's name heads the row; every other cell carries its column's
/// name too (data-rotulo), which the phone's cards show beside the value.
Markup pupilRow(const ClassRow& row) {
    Markup cells = html::joined(columns, [&](const Column& column) {
        if (column.column == PupilColumn::Name) return compose("<th scope=\"row\">{}</th>", valueIn(column.column, row));
        return compose("<td{} data-rotulo=\"{}\">{}</td>", cellClass(column), column.label, valueIn(column.column, row));
    });
    return compose("<tr>{}</tr>\n", cells);
}

Markup pupilTable(const ClassReport& report, const std::vector<ClassRow>& rows, PupilOrder order) {
    if (rows.empty()) return compose("<p>Ainda não há alunos nesta turma.</p>\n");
    Markup head = html::joined(columns, [&](const Column& column) { return headerCell(column, order, report.info.id); });
    Markup body = html::joined(rows, pupilRow);
    return compose("<div class=\"rolar\"><table class=\"cartoes ordenavel\">\n<caption class=\"sr\">Alunos da turma</caption>\n"
                   "<thead><tr>{}</tr></thead>\n<tbody>\n{}</tbody>\n</table></div>\n",
                   head, body);
}

/// The pupils who have not answered since `since`, in the class's order,
/// each with the day of their last answer.
Markup quietPupils(const std::vector<ClassRow>& classOrder, std::int64_t since) {
    Markup items;
    int count = 0;
    for (const ClassRow& row : classOrder) {
        if (row.lastAnswerAt && *row.lastAnswerAt >= since) continue;
        ++count;
        Markup last = row.lastAnswerAt ? compose("última resposta a <time datetime=\"{}\">{}</time>",
                                                 format::isoDay(row.lastAnswerAt), format::day(row.lastAnswerAt))
                                       : compose("ainda não respondeu");
        items += compose("<li><a href=\"/professor/alunos/{}\">{}</a> <span class=\"nota\">({})</span></li>\n",
                         row.pupil->id, row.pupil->fullName, last);
    }
    if (count == 0) return compose("<p>Todos os alunos responderam nos últimos 7 dias.</p>\n");
    return compose("<p>{} sem nenhuma resposta desde <time datetime=\"{}\">{}</time>:</p>\n<ul class=\"parados\">\n{}</ul>\n",
                   format::counted(count, "aluno", "alunos"), format::isoDay(since), format::day(since), items);
}

Markup weeklyChart(const AnswerSummary& answers, std::int64_t now) {
    std::vector<CalendarSpan> weeks = lastWeeks(now, chartWeeks);
    countAnswers(weeks, answers.hours);
    BarChart chart{"Respostas da turma por semana", {}, {}};
    std::int64_t total = 0;
    for (const CalendarSpan& week : weeks) {
        total += week.answers;
        chart.bars.push_back({format::dayOfMonth(week.start), format::shortMonth(week.start), week.answers,
                              "Semana de " + format::day(week.start) + ": " +
                                  format::counted(week.answers, "resposta", "respostas")});
    }
    chart.description = "Respostas dos alunos da turma em cada uma das últimas 8 semanas, de segunda a domingo,"
                        " pelo dia em que cada aluno respondeu (a última barra é esta semana, até hoje). Por baixo"
                        " de cada barra, o dia da sua segunda-feira. Ao todo, " +
                        format::counted(total, "resposta", "respostas") + ".";
    return barChart(chart);
}

}  // namespace

HttpResponse classPage(const TeacherCall& call, std::int64_t classId) {
    auto report = call.context.storage.classReport(call.teacher.teacherId, classId);
    if (!report) return notFound(&call.teacher);
    std::int64_t now = call.context.now();
    auto answers = call.context.storage.classAnswers(call.teacher.teacherId, classId,
                                                     lastWeeks(now, chartWeeks).front().start);
    if (!answers) return notFound(&call.teacher);
    PupilOrder order = orderFromQuery(call.request.query);
    std::vector<ClassRow> rows = classRows(*report, order, *answers);
    std::vector<ClassRow> classOrder = rows;
    sortRows(classOrder, {});
    std::vector<const PupilAnswers*> pupils;
    for (const ClassRow& row : classOrder) pupils.push_back(&row.answers);
    auto counts = questionCounts(pupils);
    int size = static_cast<int>(rows.size());

    std::string name = format::className(report->info.code, report->info.yearCode);
    Markup content = compose(
        "<h1>Turma {}</h1>\n<p class=\"sub\">Ano letivo {} · {} · {}</p>\n"
        "<p class=\"sub\">Situação a <time datetime=\"{}\">{} às {}</time></p>\n"
        "<p class=\"acoes\"><a class=\"botao\" href=\"/professor/turmas/{}/alunos.csv\">Descarregar CSV</a></p>\n"
        "<div class=\"resumo\">\n"
        "<section aria-labelledby=\"mais-erradas\">\n<h2 id=\"mais-erradas\">Mais erradas à primeira tentativa</h2>\n"
        "{}</section>\n"
        "<section aria-labelledby=\"parados\">\n<h2 id=\"parados\">Sem respostas nos últimos 7 dias</h2>\n{}</section>\n"
        "</div>\n"
        "<section aria-labelledby=\"por-semana\">\n<h2 id=\"por-semana\">Respostas por semana</h2>\n{}</section>\n"
        "<section aria-labelledby=\"questoes\">\n<h2 id=\"questoes\">Questões do nível 3</h2>\n{}</section>\n"
        "<section aria-labelledby=\"matriz\">\n<h2 id=\"matriz\">Alunos e questões do nível 3</h2>\n{}</section>\n"
        "<section aria-labelledby=\"nivel1\">\n<h2 id=\"nivel1\">Nível 1 por tipo de exercício</h2>\n{}</section>\n"
        "<section aria-labelledby=\"alunos\">\n<h2 id=\"alunos\">Alunos</h2>\n"
        "<p>Certas e respostas: todas as respostas do aluno, em qualquer aplicação. Sessões: as vezes que abriu a"
        " aplicação e respondeu. Última resposta: o dia em que respondeu pela última vez.</p>\n{}</section>\n",
        report->info.code, format::schoolYear(report->info.yearCode), report->info.schoolName,
        format::counted(size, "aluno", "alunos"), format::isoMinute(now), format::day(now), format::hourAndMinute(now),
        report->info.id, mostMissedList(counts, size, mostMissedShown),
        quietPupils(classOrder, startOfLastDays(now, quietDays)), weeklyChart(*answers, now),
        questionTable(counts, size), questionMatrix(classOrder),
        exerciseTypeTable(typeTotals(pupils), "dos alunos da turma"), pupilTable(*report, rows, order));
    return htmlResponse(200, framed({"Turma " + name, &call.teacher, {{"As minhas turmas", "/professor/turmas"}}},
                                    content));
}

}  // namespace server::pages
