/*
 * Keeps the sign, class and words of each first-try state in one table, which the legend reads
 * through lookOf, so that a change there reaches the legend too.
 */
#include "server/teacher/first_try.h"

namespace server::pages {

using html::compose;
using html::Markup;

const FirstTryLook& lookOf(FirstTry state) {
    // The state's numeric value is the index, so the rows must stay in the order of the FirstTry
    // enumerators. Being static, the table outlives the call and the returned reference stays
    // valid.
    static const FirstTryLook looks[] = {
        {"–", "por-tentar", "por tentar"},
        {"✓", "certa", "certa à primeira"},
        {"✗", "errada", "errada à primeira"},
        {"?", "sem-registo", "respondida, sem resultado registado"},
    };
    return looks[static_cast<int>(state)];
}

Markup firstTryLegend(bool withUnrecorded) {
    Markup items;
    for (FirstTry state : {FirstTry::Right, FirstTry::Wrong, FirstTry::NotTried, FirstTry::Unrecorded}) {
        if (state == FirstTry::Unrecorded && !withUnrecorded) continue;
        const FirstTryLook& look = lookOf(state);
        items += compose("<li><span class=\"sinal {}\" aria-hidden=\"true\">{}</span>{}</li>", look.className, look.sign,
                         look.words);
    }
    return compose("<ul class=\"legenda\" aria-label=\"Sinais\">{}</ul>\n", items);
}

}  // namespace server::pages
