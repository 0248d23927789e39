/*
 * Writes one row per exercise type from an array of tallies, then sets the rows into a table under
 * an introductory sentence. Types without answers keep their row, with format::share showing a
 * dash in place of a percentage.
 */
#include "server/teacher/exercise_table.h"

#include "server/teacher/formatting.h"

namespace server::pages {

using html::compose;
using html::Markup;

Markup exerciseTypeTable(const std::array<Tally, exerciseTypeCount>& types, std::string_view whose) {
    Markup rows;
    for (int type = 1; type <= exerciseTypeCount; ++type) {
        // Types are numbered from 1 and the array from 0, so type 1 is read from types[0].
        const Tally& tally = types[static_cast<std::size_t>(type - 1)];
        rows += compose("<tr><th scope=\"row\"><span class=\"numero\">{}</span> {}</th>"
                        "<td class=\"n\" data-rotulo=\"Respostas\">{}</td><td class=\"n\" data-rotulo=\"Certas\">{}</td>"
                        "<td class=\"n\" data-rotulo=\"% certas\">{}</td></tr>\n",
                        type, exerciseTypeName(type), tally.answers, tally.right,
                        format::share(tally.right, tally.answers));
    }
    // The sentence continues with `whose` straight after "As respostas", so it has to be a phrase
    // that fits there; compose escapes it like any other text.
    return compose("<p>As respostas {} a cada tipo de exercício do nível 1 (cada verificação ou escolha conta como uma resposta),"
                   " quantas estavam certas e a parte das certas.</p>\n"
                   "<div class=\"rolar\"><table class=\"cartoes tipos\">\n"
                   "<caption class=\"sr\">Nível 1 por tipo de exercício</caption>\n"
                   "<thead><tr><th scope=\"col\">Tipo de exercício</th><th scope=\"col\" class=\"n\">Respostas</th>"
                   "<th scope=\"col\" class=\"n\">Certas</th><th scope=\"col\" class=\"n\">% certas</th></tr></thead>\n"
                   "<tbody>\n{}</tbody>\n</table></div>\n",
                   whose, rows);
}

}  // namespace server::pages
