// A whole print: K sheets of the chosen exercises, each drawn from its own
// streams (paper/seeds.h), with the answer key where it was asked for, into
// one PDF that appears whole or not at all.
#pragma once

#include <cstdint>
#include <string>

#include "paper/print_options.h"
#include "paper/sheet_layout.h"

namespace paper {

struct PrintReport {
    int pages = 0;
    std::string message;  ///< what went wrong, when the print failed
};

/// Prints the sheets the options ask for, sheet 1 with the seed `first`.
bool printSheets(const PrintOptions& options, std::uint64_t first, const SheetLayout& layout, PrintReport& report);

/// The footer's words for sheet j: "Ficha 2 de 30 · semente 123456789",
/// with the exercises when the sheet does not hold all eleven.
std::string sheetFooter(int sheet, int sheets, std::uint64_t seed, const std::vector<int>& exercises);

}  // namespace paper
