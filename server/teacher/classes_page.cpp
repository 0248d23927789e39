// A teacher's classes: the current school year's first, the older years
// below, each class with its pupils, how many of them played in the last
// seven days and the share of right answers of all their answers.
#include <algorithm>
#include <ctime>

#include "server/rules/school_year.h"
#include "server/teacher/formatting.h"
#include "server/teacher/name_order.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

// The column heading in yearTable spells this 7 out as text, so the two have to change together.
constexpr std::int64_t activeDays = 7;

std::string currentYearCode(std::int64_t now) {
    std::time_t seconds = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: March 2026 arrives as 126 and 2 and is passed on
    // as 2026 and 3.
    return schoolYearCode(local.tm_year + 1900, local.tm_mon + 1);
}

Markup classRow(const ClassOverview& overview) {
    return compose("<tr><th scope=\"row\"><a href=\"/professor/turmas/{}\">{}</a></th>"
                   "<td class=\"n\">{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td></tr>\n",
                   overview.id, overview.code, overview.pupils, overview.activeSince,
                   format::share(overview.right, overview.answers));
}

Markup yearTable(std::string_view yearCode, const std::vector<ClassOverview>& classes) {
    std::string year = format::schoolYear(yearCode);
    Markup rows;
    for (const ClassOverview& overview : classes) {
        // The whole list is walked for each year and its order kept, so the rows follow the sort
        // made in classesPage.
        if (overview.yearCode == yearCode) rows += classRow(overview);
    }
    return compose("<section aria-labelledby=\"ano-{}\">\n<h2 id=\"ano-{}\">Ano letivo {}</h2>\n"
                   "<div class=\"rolar\"><table>\n<thead><tr><th scope=\"col\">Turma</th>"
                   "<th scope=\"col\" class=\"n\">Alunos</th>"
                   "<th scope=\"col\" class=\"n\">Jogaram nos últimos 7 dias</th>"
                   "<th scope=\"col\" class=\"n\">Respostas certas</th></tr></thead>\n"
                   "<tbody>\n{}</tbody>\n</table></div>\n</section>\n",
                   yearCode, yearCode, year, rows);
}

}  // namespace

HttpResponse classesPage(const TeacherCall& call) {
    std::int64_t now = call.context.now();
    // The window is a rolling 604800 seconds back from now, not seven calendar days.
    std::vector<ClassOverview> classes =
        call.context.storage.classOverviews(call.teacher.teacherId, now - activeDays * 24 * 3600);
    std::string current = currentYearCode(now);
    // With "26" as the current year, classes of 25, 27 and 26 come out as 26, 27, 25. The sort is
    // stable, so codes that nameBefore ranks equal stay in the order storage gave them.
    std::stable_sort(classes.begin(), classes.end(), [&](const ClassOverview& a, const ClassOverview& b) {
        bool aCurrent = a.yearCode == current;
        bool bCurrent = b.yearCode == current;
        if (aCurrent != bCurrent) return aCurrent;
        if (a.yearCode != b.yearCode) return a.yearCode > b.yearCode;
        return nameBefore(a.code, b.code);
    });

    Markup content = compose("<h1>As minhas turmas</h1>\n");
    if (classes.empty()) {
        content += compose("<p>Ainda não tem turmas na plataforma. O administrador da plataforma pode"
                           " criá-las.</p>\n");
    }
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // A table is written where a year first appears, which relies on the sort having put equal
        // years side by side: years 26, 26, 25 give tables at i = 0 and 2. A year split into two
        // runs would get its full table twice, with a repeated id.
        if (i == 0 || classes[i].yearCode != classes[i - 1].yearCode) content += yearTable(classes[i].yearCode, classes);
    }
    return htmlResponse(200, framed({"As minhas turmas", &call.teacher, {}}, content));
}

}  // namespace server::pages
