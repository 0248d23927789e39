/*
 * Draws the class's grid of questions, where each cell shows how many pupils answered and is
 * shaded by their share of the class. The totals in the rows are counted per question, and
 * `shadeOf` turns each count into one of five levels that the legend explains.
 */
#include "server/teacher/question_grid.h"

#include "server/teacher/question_titles.h"

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

// The position is the shade that `shadeOf` returns, so the texts must keep to its limits.
constexpr const char* shadeNames[] = {"nenhum aluno", "até um quarto da turma", "até metade da turma",
                                      "até três quartos da turma", "mais de três quartos da turma"};

Markup legend() {
    Markup items;
    for (int shade = 0; shade < 5; ++shade) {
        items += compose("<li><span class=\"amostra nivel-{}\" aria-hidden=\"true\"></span>{}</li>", shade,
                         shadeNames[shade]);
    }
    return compose("<ul class=\"legenda\" aria-label=\"Cores da grelha\">{}</ul>\n", items);
}

}  // namespace

int shadeOf(int answered, int pupils) {
    if (answered <= 0 || pupils <= 0) return 0;
    // A full class, or a count above it, stays at the top shade.
    if (answered >= pupils) return 4;
    // In a class of 25, 6 answers give 48 / 25 = 1 and 7 give 52 / 25 = 2, as 7 is more than a
    // quarter.
    return (4 * answered + pupils - 1) / pupils;  // 1 to 4: quarters, rounded up
}

Markup questionGrid(const std::vector<ClassRow>& rows) {
    std::vector<PupilTotals> totals;
    totals.reserve(rows.size());
    for (const ClassRow& row : rows) totals.push_back(row.totals);
    auto counts = answeredCounts(totals);
    int pupils = static_cast<int>(rows.size());

    Markup cells;
    for (int question = 1; question <= questionCount; ++question) {
        int answered = counts[static_cast<std::size_t>(question - 1)];
        std::string said = std::to_string(answered) + (pupils == 1 ? " de 1 aluno" : " de " + std::to_string(pupils) + " alunos");
        // The two bare numbers are hidden from screen readers, which get the label and the full
        // phrase from the last span.
        cells += compose("<li class=\"nivel-{}\" title=\"{}\"><span class=\"q\" aria-hidden=\"true\">{}</span>"
                         "<span class=\"c\" aria-hidden=\"true\">{}</span><span class=\"sr\">{}: {}</span></li>\n",
                         shadeOf(answered, pupils), questionTitle(question), question, answered,
                         questionLabel(question), said);
    }
    return compose("<section aria-labelledby=\"questoes\">\n<h2 id=\"questoes\">Questões do nível 3</h2>\n"
                   "<p>Em cada questão, quantos alunos já lhe responderam, certo ou errado (de {} na turma).</p>\n{}"
                   "<ol class=\"grelha\">\n{}</ol>\n</section>\n",
                   pupils, legend(), cells);
}

}  // namespace server::pages
