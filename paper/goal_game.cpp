// Exercise 6 on paper: the goal and the four options, one of them to
// circle; the key writes the multiple as a product.
#include "level1/rules/goal_game.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

PaperExercise goalGame(common::Random& random, const SheetLayout& layout) {
    auto draw = level1::drawGoal(random);
    std::vector<std::string> options;
    for (int o : draw.options) options.push_back(std::to_string(o));

    // The picture names and option texts are captured by value because the form is drawn after
    // this function has returned.
    auto form = [options, goal = layout.artOfClass("q1Goal"), card = layout.artOfClass("q1Option")](
                    Canvas& canvas, double top, double width) {
        const double goalWidth = mm(36);
        double goalHeight = goalWidth / canvas.aspect(goal);
        canvas.art(goal, {0, top, goalWidth, goalHeight});
        // Four cards share what the goal and its 8 mm margin leave, each giving up 4 mm for a gap.
        // A width of 160 mm gives 116 / 4 - 4 = 25 mm; at 180 mm the result, 30, is capped at 27.
        const double cardWidth = std::min(mm(27), (width - goalWidth - mm(8)) / 4 - mm(4)), gap = mm(4);
        // Centres the cards on the goal's height, which alone sets the returned bottom.
        double cardsTop = top + (goalHeight - cardWidth / canvas.aspect(card)) / 2;
        cards(canvas, card, options, goalWidth + mm(8), cardsTop, cardWidth, gap);
        return top + goalHeight;
    };
    auto key = [product = level1::goalProduct(draw)](Canvas& canvas, double top, double width) {
        return keyAnswer(canvas, 0, top, width, product);
    };
    return {level1::goalOnPaper(draw.n), form, key, level1::goalProduct(draw)};
}

}  // namespace paper
