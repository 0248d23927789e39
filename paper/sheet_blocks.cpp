/*
 * Builds the parts of a printed page as blocks: each function hands `measured` a drawing that
 * starts at y = 0 and returns the y where it ends, which gives the block its height. The drawings
 * hold copies of the text and forms they print, because a block is placed on its page later, when
 * the arguments may be gone. Headers share `fillIn` for their labelled lines. Exercises and full
 * key entries share `badge`, then shift the canvas to the right before they call the exercise's
 * own `form` or `key`.
 */
#include "paper/sheet_blocks.h"

#include <cairo.h>

#include <cmath>

#include "paper/class_picture.h"
#include "paper/form_parts.h"
#include "render/cairo_util.h"

namespace paper {

namespace {

// The badge of an exercise spans x 0 to 7 mm, so text at 10 mm stands 3 mm clear of it; in the key
// a 5.6 mm badge leaves 3.4 mm before the text at 9 mm.
constexpr double formIndent = mm(10);
constexpr double keyIndent = mm(9);

/// The exercise's number on a round badge, its centre at (x, y).
void badge(Canvas& canvas, int number, double x, double y, double diameter) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // cairo_arc draws a line from any point left in the path to the start of the arc, and
    // cairo_save does not set the path aside, so the path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, diameter / 2, 0, 2 * M_PI);
    render::setSourceColor(cr, ink::accent);
    cairo_fill(cr);
    cairo_restore(cr);
    canvas.centred(std::to_string(number), style(diameter * 0.55, true, ink::white),
                   {x - diameter / 2, y - diameter / 2, diameter, diameter});
}

/// A label and a dotted line to write on after it, `width` long in all.
double fillIn(Canvas& canvas, const std::string& label, double x, double baseline, double width,
              double points = size::statement) {
    auto s = style(points, true);
    auto size = canvas.measure(label, s);
    // The text is placed by its top, so the label's height is taken off the baseline; the 0.8 mm
    // lets its box reach just below the dotted line.
    canvas.text(label, s, x, baseline - size.height + mm(0.8));
    canvas.line({x + size.width + mm(1.5), baseline}, {x + width, baseline}, ink::rule, 0.9, true);
    return x + width;
}

}  // namespace

// Only the pointer `logo` is copied into the drawing, so the class it points to must live as long
// as the block can be drawn.
Block sheetHeader(Tools tools, double width, const std::string& title, const stage::ClassDef* logo) {
    return measured(tools, [width, title, logo](Canvas& canvas) {
        const double tiles = mm(38);
        double y = canvas.text(title, style(size::title, true), 0, 0, width - tiles - mm(4));
        // The logo's four tiles 3, 6, 9 and 12 and the hops between them.
        if (logo) drawClassPart(canvas, *logo, {-156, -80, 312, 88}, {width - tiles, -mm(1.5), tiles, mm(11)});
        // The logo's box ends 9.5 mm down (11 mm high from -1.5). A title lower than 9 mm counts
        // as 9, so the rule comes at 12 mm at the least and clears the logo.
        y = std::max(y, mm(9)) + mm(3);
        canvas.line({0, y}, {width, y}, ink::accent, 1.2);
        double baseline = y + handRow;
        // On a width of 180 mm the name runs to 111.6, the number from 115.6 to 137.2, and the
        // class takes what is left, 141.2 to 180, so the row ends flush with the rule.
        double x = fillIn(canvas, "Nome:", 0, baseline, width * 0.62);
        x = fillIn(canvas, "N.º:", x + mm(4), baseline, width * 0.12);
        fillIn(canvas, "Turma:", x + mm(4), baseline, width - x - mm(4));
        baseline += handRow;
        fillIn(canvas, "Data:", 0, baseline, mm(55));
        return baseline + mm(2);
    });
}

Block sheetPageHeader(Tools tools, double width) {
    return measured(tools, [width](Canvas& canvas) {
        double baseline = handRow - mm(2);
        double x = fillIn(canvas, "Nome:", 0, baseline, width * 0.62, size::label);
        x = fillIn(canvas, "N.º:", x + mm(4), baseline, width * 0.12, size::label);
        fillIn(canvas, "Turma:", x + mm(4), baseline, width - x - mm(4), size::label);
        return baseline + mm(2);
    });
}

Block keyPageHeader(Tools tools, double width, const std::string& covers) {
    return measured(tools, [width, covers](Canvas& canvas) {
        double y = canvas.text("Soluções \u00B7 " + covers + " (continuação)", style(size::statement, true), 0, 0, width);
        y += mm(1.5);
        canvas.line({0, y}, {width, y}, ink::accent, 0.8);
        return y + mm(1);
    });
}

Block keyHeader(Tools tools, double width, const std::string& title, const std::string& covers) {
    return measured(tools, [width, title, covers](Canvas& canvas) {
        double y = canvas.text("Soluções", style(size::title, true), 0, 0, width);
        y += canvas.text(title + " \u00B7 " + covers, style(size::label, false, ink::muted), 0, y, width);
        y += mm(2);
        canvas.line({0, y}, {width, y}, ink::accent, 1.2);
        return y + mm(1);
    });
}

Block exerciseBlock(Tools tools, double width, int number, const PaperExercise& exercise, bool working) {
    working = working && helpsWorking(number);
    return measured(tools, [width, number, working, statement = exercise.statement, form = exercise.form](Canvas& canvas) {
        auto s = style(size::statement);
        // The height of one line, however many the statement wraps to, so that the badge stands
        // level with the first.
        double first = canvas.measure("M", s).height;
        badge(canvas, number, mm(3.5), first / 2, mm(7));
        double y = canvas.text(statement, s, formIndent, 0, width - formIndent) + mm(3);
        cairo_save(canvas.cr());
        // The shift is sideways only: the form draws from its own x = 0, while the y it returns
        // still counts from the top of the block.
        cairo_translate(canvas.cr(), formIndent, 0);
        double bottom = form(canvas, y, width - formIndent);
        if (working) bottom = workingBox(canvas, 0, bottom + mm(1), width - formIndent, mm(32));
        cairo_restore(canvas.cr());
        return std::max(bottom, mm(7));
    });
}

Block keyBlock(Tools tools, double width, int number, const PaperExercise& exercise,
               const std::string& heading) {
    return measured(tools, [width, number, key = exercise.key, heading](Canvas& canvas) {
        double y = 0;
        if (!heading.empty()) y = canvas.text(heading, style(size::statement, true), 0, 0, width) + mm(2);
        badge(canvas, number, mm(2.8), y + mm(2.5), mm(5.6));
        cairo_save(canvas.cr());
        cairo_translate(canvas.cr(), keyIndent, 0);
        double bottom = key(canvas, y, width - keyIndent);
        cairo_restore(canvas.cr());
        // A short answer must not make the block lower than its badge, or the next block would
        // crowd it.
        return std::max(bottom, y + mm(5.6));
    });
}

Block compactKeyBlock(Tools tools, double width, const std::string& heading, const std::vector<int>& numbers,
                      const std::vector<PaperExercise>& exercises) {
    std::vector<std::pair<std::string, std::string>> rows;
    // The two lists run in step, so `numbers` must hold at least as many entries as `exercises`.
    // Number 3 with answer 1899 gives the row "3." and "1899".
    for (std::size_t i = 0; i < exercises.size(); ++i) rows.push_back({std::to_string(numbers[i]) + ".", exercises[i].answer});
    return measured(tools, [width, heading, rows](Canvas& canvas) {
        double y = canvas.text(heading, style(size::key, true, ink::accent), 0, 0, width) + mm(1);
        canvas.line({0, y}, {width, y}, ink::rule, 0.6);
        y += mm(1.5);
        const double indent = mm(6.5), points = size::key - 1;
        for (const auto& [number, answer] : rows) {
            canvas.text(number, style(points, true), 0, y);
            // The row is as high as its answer, so one that wraps pushes the next number down with
            // it.
            y += canvas.text(answer, style(points), indent, y, width - indent) + mm(0.4);
        }
        return y;
    });
}

}  // namespace paper
