/*
 * Renders a class's first-try counts as a table of all questions and as a short list of those
 * missed most. Both work on counts already made and index them by question number minus one. The
 * table has an optional fourth count column; its heading, note, legend and cells all hang on one
 * flag worked out before any row is built.
 */
#include "server/teacher/question_table.h"

#include "server/teacher/first_try.h"
#include "server/teacher/formatting.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

/// A count of pupils in its column; on a phone, after its state's sign.
Markup countCell(const char* column, FirstTry state, int count) {
    // The state supplies both the class and the sign, so a cell's look follows from the state
    // alone; a count of 0 only adds a class and is still written.
    const FirstTryLook& look = lookOf(state);
    // A count of none stays quiet, so that the counts that matter stand out.
    return compose("<td class=\"n {}{}\" data-rotulo=\"{}\" data-sinal=\"{}\">{}</td>", look.className,
                   count == 0 ? " nenhum" : "", column, look.sign, count);
}

}  // namespace

Markup questionTable(const std::array<QuestionCounts, questionCount>& counts, int pupils) {
    bool unrecorded = false;
    // One question with an unrecorded pupil is enough to give every row the extra cell; deciding
    // this row by row would leave some rows with fewer cells than the heading.
    for (const QuestionCounts& c : counts) unrecorded = unrecorded || c.unrecorded > 0;
    Markup rows;
    for (int question = 1; question <= questionCount; ++question) {
        const QuestionCounts& c = counts[static_cast<std::size_t>(question - 1)];
        // An empty Markup lets one row template serve both shapes of the table.
        Markup extra = unrecorded ? countCell("Sem resultado registado", FirstTry::Unrecorded, c.unrecorded) : Markup{};
        rows += compose("<tr><th scope=\"row\"><span class=\"numero\">{}</span> {}</th>{}{}{}{}</tr>\n", question,
                        questionTitle(question), countCell("Certas à primeira", FirstTry::Right, c.right),
                        countCell("Erradas à primeira", FirstTry::Wrong, c.wrong),
                        countCell("Por tentar", FirstTry::NotTried, c.notTried), extra);
    }
    Markup extraHead = unrecorded ? compose("<th scope=\"col\" class=\"n\">Sem resultado registado</th>") : Markup{};
    Markup note = unrecorded ? compose("<p class=\"nota\">Sem resultado registado: questões respondidas antes de a"
                                       " plataforma guardar se cada resposta estava certa, ou noutro ano letivo.</p>\n")
                             : Markup{};
    return compose("<p>Em cada questão, quantos alunos acertaram à primeira tentativa, quantos erraram à primeira"
                   " tentativa e quantos ainda não a tentaram ({} na turma).</p>\n{}{}"
                   "<div class=\"rolar\"><table class=\"cartoes questoes-turma\">\n"
                   "<caption class=\"sr\">Questões do nível 3, alunos por resultado à primeira tentativa</caption>\n"
                   "<thead><tr><th scope=\"col\">Questão</th><th scope=\"col\" class=\"n\">Certas à primeira</th>"
                   "<th scope=\"col\" class=\"n\">Erradas à primeira</th><th scope=\"col\" class=\"n\">Por tentar</th>{}"
                   "</tr></thead>\n<tbody>\n{}</tbody>\n</table></div>\n",
                   format::counted(pupils, "aluno", "alunos"), firstTryLegend(unrecorded), note, extraHead, rows);
}

Markup mostMissedList(const std::array<QuestionCounts, questionCount>& counts, int pupils, std::size_t most) {
    // mostMissed settles the question numbers and their order; an empty result becomes a sentence
    // instead of an empty list.
    std::vector<int> missed = mostMissed(counts, most);
    if (missed.empty()) return compose("<p>Nenhuma questão foi errada à primeira tentativa até agora.</p>\n");
    Markup items = html::joined(missed, [&](int question) {
        int wrong = counts[static_cast<std::size_t>(question - 1)].wrong;
        // The verb follows the number who missed the question, not the class size: 1 of 25 pupils
        // gives "errou", 2 of 25 gives "erraram".
        return compose("<li><span class=\"titulo\">{}</span> <span class=\"contagem\">{} de {} {} à primeira"
                       "</span></li>\n",
                       questionLabel(question), wrong, format::counted(pupils, "aluno", "alunos"),
                       wrong == 1 ? "errou" : "erraram");
    });
    return compose("<ol class=\"mais-erradas\">\n{}</ol>\n", items);
}

}  // namespace server::pages
