// How a level-3 question went at the first try, as every page writes it:
// a sign and a colour (the class names one), and the words a screen reader
// and the legend say. Never a ✓ for a wrong answer.
#pragma once

#include <string_view>

#include "server/teacher/answer_figures.h"
#include "server/teacher/html.h"

namespace server::pages {

struct FirstTryLook {
    std::string_view sign;        ///< "✓"
    std::string_view className;   ///< "certa", for the colour
    std::string_view words;       ///< "certa à primeira"
};

const FirstTryLook& lookOf(FirstTry state);

/// The legend of the signs: the three states, and the fourth when `withUnrecorded`.
html::Markup firstTryLegend(bool withUnrecorded);

}  // namespace server::pages
