// A unit of a printed document (one sheet, or a key) on pages of its own:
// its header on its first page, its blocks under it in one column or two,
// never split, and on every page its footer with "página i de n" counted
// within the unit.
#pragma once

#include <string>
#include <vector>

#include "paper/block.h"
#include "paper/page_frame.h"
#include "paper/pdf_file.h"

namespace paper {

struct Unit {
    Block header;
    std::vector<Block> blocks;  ///< each drawn as wide as a column
    std::string footer;         ///< left of the footer: which sheet, its seed
    int columns = 1;
};

/// The room between blocks, and between columns.
inline constexpr double blockGap = mm(7);
inline constexpr double columnGap = mm(8);

/// How wide a column is on the page.
double columnWidth(const PageFrame& frame, int columns);

void writeUnit(PdfFile& file, const PageFrame& frame, Tools tools, const Unit& unit);

}  // namespace paper
