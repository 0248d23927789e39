/*
 * Draws the sheets one by one into a single PDF, with the answers after each sheet, after all of
 * them or not at all. A sheet's seed follows from the first seed and its place, and an exercise's
 * seed from the sheet's seed and its number. Each sheet or key becomes a unit of header, blocks
 * and footer, which writeUnit puts into the file. The text cache and art are shared by all units.
 */
#include "paper/print_sheets.h"

#include <vector>

#include "paper/exercise.h"
#include "paper/exercise_list.h"
#include "paper/seeds.h"
#include "paper/sheet_blocks.h"
#include "paper/units.h"

namespace paper {

namespace {

using Exercises = std::vector<PaperExercise>;

Exercises drawSheet(std::uint64_t seed, const std::vector<int>& numbers, const SheetLayout& layout) {
    Exercises out;
    // The position in the list plays no part in the seed: exercise 5 is drawn from the same stream
    // for "5" as for "1-5".
    for (int e : numbers) out.push_back(drawExercise(e, exerciseSeed(seed, e), layout));
    return out;
}

std::string seedWords(std::uint64_t seed) { return "semente " + std::to_string(seed); }

}  // namespace

std::string sheetFooter(int sheet, int sheets, std::uint64_t seed, const std::vector<int>& exercises) {
    std::string out = "Ficha " + std::to_string(sheet) + " de " + std::to_string(sheets) + " \u00B7 " + seedWords(seed);
    // The comparison includes the order, so "2,1,3-11" is also written out, as "2, 1, 3-11"; the
    // full list in its usual order is left unsaid.
    if (exercises != allExercises()) out += " \u00B7 exercícios " + describeExercises(exercises);
    return out;
}

bool printSheets(const PrintOptions& options, std::uint64_t first, const SheetLayout& layout, PrintReport& report) {
    PageFrame frame = pageFrame(options.paper);
    render::Problems problems;
    render::TextCache texts(problems);
    render::SvgDocuments art;
    Tools tools{texts, art};
    double width = frame.contentWidth();

    // Opened before anything is drawn, so a path that cannot be written ends the run early.
    PdfFile file(options.out, frame.width, frame.height, options.title);
    if (!file.ok(report.message)) return false;

    // The key's answers are short: two columns of them to a page.
    const int keyColumns = 2;
    double keyWidth = columnWidth(frame, keyColumns);
    // Adds one sheet's answers to a key unit. `exercises` must have been drawn from
    // options.exercises, since both are read with the same index. With `headed`, the first block
    // alone carries the sheet's number and seed.
    auto keyUnit = [&](Unit& unit, int sheet, std::uint64_t seed, const Exercises& exercises, bool headed) {
        unit.columns = keyColumns;
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            std::string heading = headed && i == 0 ? "Ficha " + std::to_string(sheet) + " \u00B7 " + seedWords(seed) : "";
            unit.blocks.push_back(keyBlock(tools, keyWidth, options.exercises[i], exercises[i], heading));
        }
    };

    for (int j = 1; j <= options.sheets; ++j) {
        std::uint64_t seed = sheetSeed(first, j);
        Exercises exercises = drawSheet(seed, options.exercises, layout);
        Unit sheet{sheetHeader(tools, width, options.title, layout.classDef("shLogo")), {},
                   sheetFooter(j, options.sheets, seed, options.exercises)};
        for (std::size_t i = 0; i < exercises.size(); ++i)
            sheet.blocks.push_back(exerciseBlock(tools, width, options.exercises[i], exercises[i]));
        writeUnit(file, frame, tools, sheet);
        if (options.key == KeyPlace::AfterEach) {
            std::string covers = "Ficha " + std::to_string(j) + " de " + std::to_string(options.sheets);
            Unit key{keyHeader(tools, width, options.title, covers), {}, "Soluções \u00B7 " + sheet.footer};
            // No headings here: the key's header already names its one sheet.
            keyUnit(key, j, seed, exercises, false);
            writeUnit(file, frame, tools, key);
        }
        texts.endFrame();  // the texts of one sheet are not needed by the next
        // Stops at the first sheet that fails; returning without finish leaves the file
        // uncommitted.
        if (!file.ok(report.message)) return false;
    }

    if (options.key == KeyPlace::Separate) {
        std::string covers = options.sheets == 1 ? "Ficha 1" : "Fichas 1 a " + std::to_string(options.sheets);
        covers += " \u00B7 " + seedWords(first);
        Unit key{keyHeader(tools, width, options.title, covers), {}, "Soluções \u00B7 " + covers};
        for (int j = 1; j <= options.sheets; ++j) {
            // Draws every sheet a second time instead of keeping them all. The answers match the
            // printed sheets because the seed and the exercise list are the same as in the first
            // loop, so a change to how either is chosen must be made in both.
            std::uint64_t seed = sheetSeed(first, j);
            keyUnit(key, j, seed, drawSheet(seed, options.exercises, layout), true);
        }
        writeUnit(file, frame, tools, key);
    }
    // Set before finish, so the count is filled in even when the last step fails.
    report.pages = file.pages();
    return file.finish(report.message);
}

}  // namespace paper
