/*
 * Carries one print from its arguments to a written PDF. The steps run in a fixed order, parsing,
 * checking the target, loading the layout and writing the sheets, and the first that fails ends
 * the run with a message on `err` and the same exit status. Results and help go to `out`.
 */
#include "app/print_command.h"

#include <ostream>
#include <random>

#include "paper/output_target.h"
#include "paper/print_sheets.h"
#include "paper/seeds.h"
#include "paper/sheet_layout.h"

namespace app {

namespace {

constexpr int badInput = 2;

}  // namespace

int runPrint(const std::vector<std::string>& args, const std::string& defaultLayout, std::ostream& out,
             std::ostream& err) {
    auto parsed = paper::parsePrintOptions(args);
    const auto& o = parsed.options;
    if (!parsed.error.empty()) {
        err << "multiplos print: " << parsed.error << "\n(multiplos print --help lists the options)\n";
        return badInput;
    }
    if (o.help) {
        out << paper::printUsage();
        return 0;
    }
    // A device, a FIFO or a folder is refused before any work is done.
    if (auto target = paper::resolveOutput(o.out); !target.error.empty()) {
        err << "multiplos print: " << target.error << "\n";
        return badInput;
    }
    std::vector<std::string> errors;
    auto layout = paper::SheetLayout::load(o.layoutDir.empty() ? defaultLayout : o.layoutDir, errors);
    if (!layout) {
        for (const auto& e : errors) err << e << "\n";
        err << "multiplos print: the layout could not be read\n";
        return badInput;
    }
    // Without --seed one is drawn, and the remainder keeps it from 0 to seedLimit - 1.
    std::uint64_t seed = o.seed ? *o.seed : std::random_device{}() % paper::seedLimit;
    paper::PrintReport report;
    if (!paper::printSheets(o, seed, *layout, report)) {
        err << "multiplos print: " << report.message << "\n";
        return badInput;
    }
    // The seed is named even when it was drawn, so that it can be given again with the print
    // options.
    out << o.out << ": " << o.sheets << (o.sheets == 1 ? " sheet, " : " sheets, ") << report.pages
        << " pages, seed " << seed << "\n";
    return 0;
}

}  // namespace app
