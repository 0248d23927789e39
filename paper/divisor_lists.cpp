// Exercises 4 and 5 on paper: lines to write the divisors on, and for the
// walk the rows of both numbers' divisors, the common ones and the answer;
// the key writes the lists as running text does (a space after each ","),
// so that a long one wraps between its numbers.
#include "level1/rules/divisor_lists.h"
#include "level1/rules/longest_answers.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

PaperExercise divisorList(common::Random& random, const SheetLayout&) {
    int v = level1::drawDivisorListNumber(random);
    auto form = [](Canvas& canvas, double top, double width) {
        static const std::size_t longest = level1::longestDivisorList();
        return writingRoom(canvas, 0, top, width, longest, "Resposta:", 2);
    };
    auto key = [list = runningList(level1::divisorList(v)) + " " + level1::anyOrderCounts](Canvas& canvas, double top,
                                                                                           double width) {
        return keyAnswer(canvas, 0, top, width, list);
    };
    return {level1::divisorListOnPaper(v), form, key, runningList(level1::divisorList(v))};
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
        // Room for the longest lists the walk can draw, whatever this one's.
        static const auto longest = level1::longestWalkLists();
        y = writingRoom(canvas, 0, y, width, longest[0], first);
        y = writingRoom(canvas, 0, y, width, longest[1], second);
        y = writingRoom(canvas, 0, y, width, longest[2], common);
        return answerBox(canvas, 0, y + mm(2), mm(30));
    };
    auto answers = level1::walkAnswers(a, b);
    // The key names the row as the others are named ("Divisores comuns de 24
    // e de 36: 1, 2, 3"), so that "36 = 1" is never read in it.
    std::string commonHeading = common.substr(0, common.find_last_not_of(" =") + 1);
    std::vector<std::string> lists = {first + ": " + runningList(answers[0]), second + ": " + runningList(answers[1]),
                                      commonHeading + ": " + runningList(answers[2])};
    auto key = [answer = "Resposta: " + answers[3], lists](Canvas& canvas, double top, double width) {
        return keyLines(canvas, 0, keyAnswer(canvas, 0, top, width, answer), width, lists);
    };
    return {level1::walkStory(a, b), form, key, answers[3]};
}

}  // namespace paper
