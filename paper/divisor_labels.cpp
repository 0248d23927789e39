// Exercise 7 on paper: the eight labels, the divisors among them to circle;
// the key lists the divisors.
#include "level1/rules/divisor_labels.h"
#include "level1/rules/numbers.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

// The eight labels stand in two rows of four, each 30 mm wide with 8 mm between. A row takes 4 ×
// 30 + 3 × 8 = 144 mm whatever width the sheet offers, as the form leaves that parameter unnamed.
PaperExercise divisorLabels(common::Random& random, const SheetLayout& layout) {
    auto draw = level1::drawLabels(random);
    auto form = [labels = draw.labels, label = textOverNode(layout, 7, "bt71", "nD71", "q1Label")](
                    Canvas& canvas, double top, double) {
        const double labelWidth = mm(30), gap = mm(8);
        double y = top, bottom = top;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Until here `bottom` has gathered the lowest edge of the first row, so the second
            // starts 3 mm below it, while `i % 4` returns to column 0.
            if (i == 4) y = bottom + mm(3);  // two rows of four
            auto box = artWithText(canvas, label, double(i % 4) * (labelWidth + gap), y, labelWidth,
                                   std::to_string(labels[i]), style(size::number, true));
            bottom = std::max(bottom, box.bottom());
        }
        return bottom;
    };
    std::vector<int> divisors;
    // Divisors keep the order of the labels, unsorted; a label of 0 would divide by zero here.
    for (int n : draw.labels)
        if (draw.v % n == 0) divisors.push_back(n);
    auto key = [list = level1::joinNumbers(divisors, ", ")](Canvas& canvas, double top, double width) {
        return keyAnswer(canvas, 0, top, width, list);
    };
    return {level1::labelsOnPaper(draw.v), form, key, level1::joinNumbers(divisors, ", ")};
}

}  // namespace paper
