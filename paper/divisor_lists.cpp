// Exercises 4 and 5 on paper: lines to write the divisors on, and for the
// walk the rows of both numbers' divisors, the common ones and the answer;
// the key writes the lists as the app does (numbers joined by ",").
#include "level1/rules/divisor_lists.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

PaperExercise divisorList(common::Random& random, const SheetLayout&) {
    int v = level1::drawDivisorListNumber(random);
    auto form = [](Canvas& canvas, double top, double width) {
        return writingLines(canvas, 0, top, width, 3, "Resposta:");
    };
    auto key = [list = level1::divisorList(v)](Canvas& canvas, double top, double width) {
        return keyAnswer(canvas, 0, top, width, list);
    };
    return {level1::divisorListStatement(v), form, key};
}

PaperExercise walkGroups(common::Random& random, const SheetLayout& layout) {
    auto [a, b] = level1::drawWalkPair(random);
    std::string first = "Divisores de " + std::to_string(a), second = "Divisores de " + std::to_string(b);
    std::string common = level1::commonDivisorsLabel(a, b);
    // The heading and the layout's own instruction under the story, as on screen.
    std::string heading = level1::workHeading(a, b), instruction = layout.fixedStatement(5);

    auto form = [=](Canvas& canvas, double top, double width) {
        double y = top + canvas.text(heading, style(size::statement, true), 0, top, width);
        y += canvas.text(instruction, style(size::statement), 0, y, width) + mm(1);
        y = writingLines(canvas, 0, y, width, 1, first);
        y = writingLines(canvas, 0, y, width, 1, second);
        y = writingLines(canvas, 0, y, width, 1, common);
        return answerBox(canvas, 0, y + mm(2), mm(30));
    };
    auto answers = level1::walkAnswers(a, b);
    std::vector<std::string> lists = {first + ": " + answers[0], second + ": " + answers[1], common + " " + answers[2]};
    auto key = [answer = "Resposta: " + answers[3], lists](Canvas& canvas, double top, double width) {
        return keyLines(canvas, 0, keyAnswer(canvas, 0, top, width, answer), width, lists);
    };
    return {level1::walkStory(a, b), form, key};
}

}  // namespace paper
