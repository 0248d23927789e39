// Exercise 11 on paper: the question and a box; the key gives the number and
// the app's panel that works it out.
#include "level1/rules/odd_multiple.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

PaperExercise oddMultiple(common::Random& random, const SheetLayout& layout) {
    int n = level1::drawOddMultipleNumber(random);
    auto fields = level1::panelFields(n);
    std::map<std::string, std::string> named;
    for (std::size_t i = 0; i < fields.size(); ++i) named["t" + std::to_string(i + 1)] = fields[i];

    auto form = [](Canvas& canvas, double top, double) { return answerBox(canvas, 0, top); };
    auto key = [answer = std::to_string(level1::oddMultipleAnswer(n)),
                worked = layout.panelLines("q1OddExplanation", named)](Canvas& canvas, double top, double width) {
        return keyLines(canvas, 0, keyAnswer(canvas, 0, top, width, answer), width, worked, true);
    };
    // The layout's words, then the field that ends them: N and ".".
    return {layout.fixedStatement(11) + " " + std::to_string(n) + ".", form, key,
            std::to_string(level1::oddMultipleAnswer(n))};
}

}  // namespace paper
