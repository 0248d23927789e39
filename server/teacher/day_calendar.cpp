/*
 * Turns hourly answer counts into a table of weeks. The days are laid out first and the counts
 * added to them, then one pass finds the busiest day and the total, since no cell can be shaded
 * before the maximum is known. The rows are built last, seven days at a time.
 */
#include "server/teacher/day_calendar.h"

#include <algorithm>

#include "server/teacher/answer_calendar.h"
#include "server/teacher/formatting.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

constexpr const char* dayNames[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
constexpr const char* fullDayNames[] = {"segunda", "terça", "quarta", "quinta", "sexta", "sábado", "domingo"};

}  // namespace

int shadeOf(std::int64_t answers, std::int64_t busiest) {
    if (answers <= 0 || busiest <= 0) return 0;
    if (answers >= busiest) return 4;
    // Adding busiest - 1 before dividing rounds up, so a single answer already gets shade 1. With
    // a busiest day of 10, 3 answers give (12 + 9) / 10 = 2.
    return static_cast<int>((4 * answers + busiest - 1) / busiest);
}

Markup dayCalendar(const std::vector<HourCount>& hours, std::int64_t now, int weeks) {
    std::vector<CalendarSpan> days = daysOfLastWeeks(now, weeks);
    countAnswers(days, hours);
    std::int64_t busiest = 0, total = 0;
    for (const CalendarSpan& day : days) {
        busiest = std::max(busiest, day.answers);
        total += day.answers;
    }
    Markup head;
    for (const char* name : dayNames) head += compose("<th scope=\"col\">{}</th>", name);
    Markup rows;
    // The days must come in whole weeks starting on a Monday, as the index and the day names
    // assume: days[9] is week 1, d 2, "quarta".
    for (std::size_t week = 0; week * 7 < days.size(); ++week) {
        Markup cells;
        for (std::size_t d = 0; d < 7; ++d) {
            const CalendarSpan& day = days[week * 7 + d];
            std::string said = std::string(fullDayNames[d]) + ", " + format::dayAndMonth(day.start) + ": ";
            if (day.start > now) {
                cells += compose("<td class=\"futuro\"><span class=\"sr\">{}ainda não chegou</span></td>", said);
                continue;
            }
            // Days still to come were skipped above, so a day that has not ended yet can only be
            // today.
            bool today = now < day.end;
            cells += compose("<td class=\"nivel-{}{}\"><span class=\"sr\">{}</span>{}</td>",
                             shadeOf(day.answers, busiest), today ? " hoje" : "", said, day.answers);
        }
        rows += compose("<tr><th scope=\"row\">{}</th>{}</tr>\n", format::dayAndMonth(days[week * 7].start), cells);
    }
    return compose("<p>Respostas do aluno em cada dia das últimas {} semanas, pelo dia em que respondeu"
                   " ({} ao todo); a semana de cada linha começa na segunda-feira indicada.</p>\n"
                   "<div class=\"rolar\"><table class=\"dias\">\n"
                   "<caption class=\"sr\">Respostas por dia</caption>\n"
                   "<thead><tr><th scope=\"col\">Semana</th>{}</tr></thead>\n<tbody>\n{}</tbody>\n</table></div>\n",
                   weeks, format::counted(total, "resposta", "respostas"), head, rows);
}

}  // namespace server::pages
