// Exercise 1 on paper: six rows of two numbers with the three relations
// between them to circle; the key names the right one (both, where the left
// number is a multiple) with the row's worked line.
#include <algorithm>

#include "level1/rules/relation_rows.h"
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
        double column = width * 0.64;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            double rowTop = y;
            y = keyAnswer(canvas, 0, y, column - mm(2), answerOf(rows[k], relations));
            if (k + 1 < worked.size()) y = std::max(y, keyLines(canvas, column, rowTop, width - column, {worked[k + 1]}));
        }
        return y;
    };
    return {layout.fixedStatement(1), form, key};
}

}  // namespace paper
