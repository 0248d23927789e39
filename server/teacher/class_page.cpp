// A class: one row per pupil, ordered by any column through plain links
// (the server sorts), and the grid of the level-3 questions with how many
// of the pupils have answered each.
#include "server/teacher/formatting.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"
#include "server/teacher/pupil_order.h"
#include "server/teacher/question_grid.h"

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
    {PupilColumn::Runs, "Jogos", true},           {PupilColumn::LastReport, "Última resposta", true},
};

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
        if (!totals.lastReportAt) return compose("{}", format::none);
        return compose("<time datetime=\"{}\">{}</time>", format::isoDay(totals.lastReportAt),
                       format::day(totals.lastReportAt));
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

}  // namespace

HttpResponse classPage(const TeacherCall& call, std::int64_t classId) {
    auto report = call.context.storage.classReport(call.teacher.teacherId, classId);
    if (!report) return notFound(&call.teacher);
    PupilOrder order = orderFromQuery(call.request.query);
    std::vector<ClassRow> rows = classRows(*report, order);

    std::string name = format::className(report->info.code, report->info.yearCode);
    Markup pupilsCount = rows.size() == 1 ? compose("1 aluno") : compose("{} alunos", rows.size());
    Markup content = compose(
        "<h1>Turma {}</h1>\n<p class=\"sub\">Ano letivo {} · {} · {}</p>\n"
        "<p class=\"acoes\"><a class=\"botao\" href=\"/professor/turmas/{}/alunos.csv\">Descarregar CSV</a></p>\n"
        "<section aria-labelledby=\"alunos\">\n<h2 id=\"alunos\">Alunos</h2>\n{}</section>\n{}",
        report->info.code, format::schoolYear(report->info.yearCode), report->info.schoolName, pupilsCount,
        report->info.id, pupilTable(*report, rows, order), questionGrid(rows));
    return htmlResponse(200, framed({"Turma " + name, &call.teacher, {{"As minhas turmas", "/professor/turmas"}}},
                                    content));
}

}  // namespace server::pages
