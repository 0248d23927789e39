// A unit of a printed document (one sheet, or one sheet's key) on pages of
// its own: its header on its first page and a short one on every page it
// runs onto, its blocks under it in one column or two, never split, and on
// every page its footer with "página i de n" counted within the unit.
// Printed for both sides of the paper, a unit starts on a front: after one
// of an odd number of pages comes a back left blank, and says so.
#pragma once

#include <string>
#include <vector>

#include "paper/block.h"
#include "paper/page_frame.h"
#include "paper/pdf_file.h"

namespace paper {

struct Unit {
    Block header;
    Block continued;            ///< at the top of every page after the first (none when it has no drawing)
    std::vector<Block> blocks;  ///< each drawn as wide as a column
    std::string footer;         ///< left of the footer: which sheet, its seed
    int columns = 1;
    double gap = mm(7);         ///< between blocks (a key's short answers stand closer)
};

/// The room under a page's header, and between columns.
inline constexpr double blockGap = mm(7);
inline constexpr double columnGap = mm(8);

/// How wide a column is on the page.
double columnWidth(const PageFrame& frame, int columns);

/// The words on a back left blank.
inline constexpr const char* blankPageWords = "Página deixada em branco";

/// Writes the unit's pages, then, when `doubleSided` and the document has
/// an odd number of pages, a blank back.
void writeUnit(PdfFile& file, const PageFrame& frame, Tools tools, const Unit& unit, bool doubleSided);

}  // namespace paper
