// Exercise 1 on paper: six rows of two numbers with the three relations
// between them to circle; the key names the right one (both, where the left
// number is a multiple) with the row's worked line.
#include <algorithm>

#include "level1/rules/relation_rows.h"
#include "level1/rules/paper_wording.h"
#include "paper/exercise.h"
#include "paper/form_parts.h"

namespace paper {

namespace {

using Relations = std::vector<std::string>;

/// "6 é divisor de 24"; where the left number is a multiple, both of the
/// relations that say so, one a line: "24 é múltiplo de 6", "24 é divisível por 6".
std::string answerOf(const level1::RelationRow& row, const Relations& relations) {
    auto said = [&](std::size_t relation) {
        return std::to_string(row.left) + " " + relations[relation] + " " + std::to_string(row.right);
    };
    if (level1::rightPosition(row.left, row.right) == 2) return said(1) + "\n" + said(2);
    return said(0);
}

double rowsToCircle(Canvas& canvas, double top, double width, const level1::RelationRows& rows,
                    const Relations& relations) {
    auto numberStyle = style(size::number, true);
    auto relationStyle = style(size::statement);
    const double chip = mm(17), gap = mm(3);
    double relationWidth = (width - 2 * chip - 4 * gap) / 3;
    double y = top;
    for (const auto& row : rows) {
        stage::Rect left{0, y + mm(1), chip, handRow - mm(2)};
        canvas.fill(left, ink::wash, 4);
        canvas.centred(std::to_string(row.left), numberStyle, left);
        double x = chip + gap;
        for (const auto& relation : relations) {
            canvas.centred(relation, relationStyle, {x, y, relationWidth, handRow});
            x += relationWidth + gap;
        }
        stage::Rect right{x, y + mm(1), chip, handRow - mm(2)};
        canvas.fill(right, ink::wash, 4);
        canvas.centred(std::to_string(row.right), numberStyle, right);
        y += handRow + mm(1);
    }
    return y;
}

}  // namespace

PaperExercise relationRows(common::Random& random, const SheetLayout& layout) {
    auto rows = level1::drawRelationRows(random);
    Relations relations = layout.relations();
    relations.resize(3);
    std::map<std::string, std::string> fields;
    for (std::size_t k = 0; k < rows.size(); ++k) fields["presolution1" + std::to_string(k + 1)] = rows[k].resolution;
    auto worked = layout.panelLines("q1Resolution", fields);  // its title, then the rows' lines

    auto form = [rows, relations](Canvas& canvas, double top, double width) {
        return rowsToCircle(canvas, top, width, rows, relations);
    };
    auto key = [rows, relations, worked](Canvas& canvas, double top, double width) {
        double y = worked.empty() ? top : keyLines(canvas, 0, top, width, {worked.front()}, true);
        bool twoRight = std::any_of(rows.begin(), rows.end(),
                                    [](const auto& row) { return level1::rightPosition(row.left, row.right) == 2; });
        if (twoRight) y = keyLines(canvas, 0, y, width, {level1::bothRelationsCount});
        double column = width * 0.64;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            double rowTop = y;
            y = keyAnswer(canvas, 0, y, column - mm(2), answerOf(rows[k], relations));
            if (k + 1 < worked.size()) y = std::max(y, keyLines(canvas, column, rowTop, width - column, {worked[k + 1]}));
        }
        return y;
    };
    // Short: each row's numbers and the word of each right relation
    // ("24 e 6: múltiplo, divisível; 3 e 12: divisor").
    auto word = [](const std::string& relation) {
        auto from = relation.find(' ') + 1;
        return relation.substr(from, relation.find(' ', from) - from);
    };
    std::string answer;
    for (const auto& row : rows) {
        bool both = level1::rightPosition(row.left, row.right) == 2;
        std::string said = both ? word(relations[1]) + ", " + word(relations[2]) : word(relations[0]);
        answer += (answer.empty() ? "" : "; ") + std::to_string(row.left) + " e " + std::to_string(row.right) + ": " + said;
    }
    return {level1::relationsOnPaper(), form, key, answer};
}

}  // namespace paper
