/*
 * Builds the table of pupils against questions, one row per pupil, from the first-try states
 * already held in each ClassRow. One pass over the rows fills the cells through lookOf and also
 * notes whether an unrecorded state occurred. The legend printed above the table depends on that
 * note, so the page is put together only after the last row.
 */
#include "server/teacher/question_matrix.h"

#include "server/teacher/first_try.h"
#include "server/teacher/question_titles.h"

namespace server::pages {

using html::compose;
using html::Markup;

Markup questionMatrix(const std::vector<ClassRow>& rows) {
    if (rows.empty()) return compose("<p>Ainda não há alunos nesta turma.</p>\n");
    bool unrecorded = false;
    Markup head;
    for (int question = 1; question <= questionCount; ++question) {
        head += compose("<th scope=\"col\"><abbr title=\"{}\">{}</abbr></th>", questionTitle(question), question);
    }
    Markup body;
    for (const ClassRow& row : rows) {
        Markup cells;
        for (int question = 1; question <= questionCount; ++question) {
            // Questions are numbered from 1 and the array from 0: question 30 reads index 29.
            FirstTry state = row.answers.questions[static_cast<std::size_t>(question - 1)];
            unrecorded = unrecorded || state == FirstTry::Unrecorded;
            const FirstTryLook& look = lookOf(state);
            // The sign is hidden from screen readers, which get the words instead.
            cells += compose("<td class=\"{}\" data-q=\"{}\"><span aria-hidden=\"true\">{}</span>"
                             "<span class=\"sr\">{}</span></td>",
                             look.className, question, look.sign, look.words);
        }
        body += compose("<tr><th scope=\"row\"><a href=\"/professor/alunos/{}\">{}</a></th>{}</tr>\n", row.pupil->id,
                        row.pupil->fullName, cells);
    }
    return compose("<p>Cada linha é um aluno; cada coluna, uma questão do nível 3, com o resultado da primeira"
                   " tentativa.</p>\n{}<div class=\"rolar\"><table class=\"matriz\">\n"
                   "<caption class=\"sr\">Alunos e questões do nível 3</caption>\n"
                   "<thead><tr><th scope=\"col\">Aluno</th>{}</tr></thead>\n<tbody>\n{}</tbody>\n</table></div>\n",
                   firstTryLegend(unrecorded), head, body);
}

}  // namespace server::pages
