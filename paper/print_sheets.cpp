/*
 * Prints the sheets and the answer keys asked for into one PDF. A sheet's seed follows from the
 * first seed and the sheet's number, and its exercises from that seed, so keys that come after all
 * the sheets are drawn again rather than kept in memory. Sheets and keys are built as units of
 * headers, blocks and a footer, which writeUnit() puts into the file in print order. The file
 * takes its place only when finish() succeeds at the end.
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

// Result i belongs to numbers[i], and the block builders pair the two lists by that index. The
// same arguments must give the same exercises each time, or a key drawn later would not match the
// sheet already printed.
Exercises drawSheet(std::uint64_t seed, const std::vector<int>& numbers, const SheetLayout& layout) {
    Exercises out;
    for (int e : numbers) out.push_back(drawExercise(e, exerciseSeed(seed, e), layout));
    return out;
}

std::string seedWords(std::uint64_t seed) { return "semente " + std::to_string(seed); }

}  // namespace

std::string sheetFooter(int sheet, int sheets, std::uint64_t seed, const std::vector<int>& exercises) {
    std::string out = "Ficha " + std::to_string(sheet) + " de " + std::to_string(sheets) + " \u00B7 " + seedWords(seed);
    // The lists are compared in order, so all eleven exercises in another order are named as well.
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
    bool twoSides = options.doubleSided;

    // Looks at options.seed and not at `first`, which holds a seed in either case: only a seed
    // given in the options asks for fixed dates.
    PdfFile file(options.out, frame.width, frame.height, options.title, options.seed.has_value());
    if (!file.ok(report.message)) return false;

    // Each sheet's key is a unit of its own, so that a teacher marks one
    // pupil's sheet from one place: its first page says which sheet it
    // is, and so does every page it runs onto. The answers are short: two
    // columns of them to a page.
    const int keyColumns = 2;
    // Key blocks are laid out to one column while the headers span the page, so this must use the
    // same column count as the unit in writeKey.
    double keyWidth = columnWidth(frame, keyColumns);
    auto writeKey = [&](int j, std::uint64_t seed, const Exercises& exercises) {
        std::string covers = "Ficha " + std::to_string(j) + " de " + std::to_string(options.sheets) + " \u00B7 " +
                             seedWords(seed);
        Unit key{keyHeader(tools, width, options.title, covers), keyPageHeader(tools, width, covers), {},
                 "Soluções \u00B7 " + sheetFooter(j, options.sheets, seed, options.exercises), keyColumns, mm(4.5)};
        for (std::size_t i = 0; i < exercises.size(); ++i)
            key.blocks.push_back(keyBlock(tools, keyWidth, options.exercises[i], exercises[i]));
        writeUnit(file, frame, tools, key, twoSides);
    };

    for (int j = 1; j <= options.sheets; ++j) {
        std::uint64_t seed = sheetSeed(first, j);
        Exercises exercises = drawSheet(seed, options.exercises, layout);
        Unit sheet{sheetHeader(tools, width, options.title, layout.classDef("shLogo")), sheetPageHeader(tools, width),
                   {}, sheetFooter(j, options.sheets, seed, options.exercises)};
        for (std::size_t i = 0; i < exercises.size(); ++i)
            sheet.blocks.push_back(exerciseBlock(tools, width, options.exercises[i], exercises[i], options.working));
        writeUnit(file, frame, tools, sheet, twoSides);
        // Here the exercises just drawn for the sheet are still at hand, so this key needs no
        // second draw.
        if (options.key == KeyPlace::AfterEach) writeKey(j, seed, exercises);
        texts.clear();  // the texts of one sheet are not needed by the next: memory stays flat
        // Drawing calls report no failure themselves. Asking once a sheet ends a long print early,
        // for instance on a full disk.
        if (!file.ok(report.message)) return false;
    }

    if (options.key == KeyPlace::Separate) {
        for (int j = 1; j <= options.sheets; ++j) {
            // The seed sheet j had in the first loop, so this draw repeats its exercises.
            std::uint64_t seed = sheetSeed(first, j);
            writeKey(j, seed, drawSheet(seed, options.exercises, layout));
            texts.clear();
            if (!file.ok(report.message)) return false;
        }
    }
    if (options.key == KeyPlace::Compact) {
        // Several sheets a page: no sheet's key starts a page of its own, so
        // no blank backs either.
        std::string covers = options.sheets == 1 ? "Ficha 1" : "Fichas 1 a " + std::to_string(options.sheets);
        covers += " \u00B7 resumo";
        const int columns = 3;
        double columnAt = columnWidth(frame, columns);
        Unit key{keyHeader(tools, width, options.title, covers), keyPageHeader(tools, width, covers), {},
                 "Soluções \u00B7 " + covers, columns};
        // The blocks of all the sheets gather in one unit that is written once, after the loop;
        // finish() then reports a failed write.
        for (int j = 1; j <= options.sheets; ++j) {
            std::uint64_t seed = sheetSeed(first, j);
            std::string heading = "Ficha " + std::to_string(j) + " \u00B7 " + seedWords(seed);
            key.blocks.push_back(compactKeyBlock(tools, columnAt, heading, options.exercises,
                                                 drawSheet(seed, options.exercises, layout)));
        }
        writeUnit(file, frame, tools, key, false);
    }
    // Set before the commit, so a failed print can carry a page count too; the returned value
    // tells whether the file exists.
    report.pages = file.pages();
    return file.finish(report.message);
}

}  // namespace paper
