/*
 * Shares a unit's blocks out among slots, a slot being one column of one page, and then draws the
 * pages one by one into the PDF. The sharing out comes first because each footer names the total
 * of pages.
 */
#include "paper/units.h"

#include <cairo.h>

#include <algorithm>

#include "paper/pagination.h"

namespace paper {

namespace {

void footer(cairo_t* cr, const PageFrame& frame, Tools tools, const std::string& left, std::size_t page,
            std::size_t pages) {
    Canvas canvas(cr, tools);
    auto s = style(size::small, false, ink::muted);
    double y = frame.height - frame.footer;
    double line = y - mm(1.5);
    canvas.line({frame.left, line}, {frame.width - frame.right, line}, ink::rule, 0.5);
    canvas.text(left, s, frame.left, y, frame.contentWidth() * 0.75);
    std::string count = "página " + std::to_string(page) + " de " + std::to_string(pages);
    auto right = style(size::small, false, ink::muted, stage::Align::Right);
    // Set against the right edge of the full width, on the line of the left text, which is given
    // only three quarters of it.
    canvas.text(count, right, frame.left, y, frame.contentWidth());
}

void blankBack(cairo_t* cr, const PageFrame& frame, Tools tools) {
    Canvas canvas(cr, tools);
    auto s = style(size::label, false, ink::muted);
    canvas.centred(blankPageWords, s, {frame.left, frame.height / 2 - mm(5), frame.contentWidth(), mm(10)});
}

}  // namespace

double columnWidth(const PageFrame& frame, int columns) {
    // With 170 mm of content and two columns, (170 - 8) / 2 = 81 mm each. `columns` must not be 0.
    return (frame.contentWidth() - columnGap * (columns - 1)) / columns;
}

void writeUnit(PdfFile& file, const PageFrame& frame, Tools tools, const Unit& unit, bool doubleSided) {
    std::vector<double> heights;
    for (const auto& b : unit.blocks) heights.push_back(b.height);
    double headerRoom = unit.header.height + blockGap;
    // Without a drawing, later pages give up neither height nor gap; the page loop tests the same
    // condition, and the two must agree.
    double continuedRoom = unit.continued.draw ? unit.continued.height + blockGap : 0;
    auto columns = std::size_t(std::max(unit.columns, 1));
    auto placed = paginate(heights, frame.room() - headerRoom, frame.room() - continuedRoom, unit.gap, columns);
    // Rounded up: 5 slots in 2 columns make (5 + 1) / 2 = 3 pages, and slot 4 falls on the third
    // page, in its left column.
    std::size_t pages = (slotCount(placed) + columns - 1) / columns;
    double width = columnWidth(frame, int(columns));
    std::size_t next = 0;
    for (std::size_t page = 0; page < pages; ++page) {
        cairo_t* cr = file.page();
        double top = frame.top;
        if (page == 0) {
            place(cr, tools, unit.header, frame.left, top);
            top += headerRoom;
        } else if (unit.continued.draw) {
            place(cr, tools, unit.continued, frame.left, top);
            top += continuedRoom;
        }
        for (; next < placed.size() && placed[next].slot / columns == page; ++next) {
            double x = frame.left + double(placed[next].slot % columns) * (width + columnGap);
            place(cr, tools, unit.blocks[next], x, top + placed[next].y);
        }
        footer(cr, frame, tools, unit.footer, page + 1, pages);
        file.endPage();
    }
    // The count is the whole document's. A unit of 3 pages after 4 others ends on page 7; the
    // blank back is page 8, and the next unit starts on a front.
    if (doubleSided && file.pages() % 2 == 1) {
        blankBack(file.page(), frame, tools);
        file.endPage();
    }
}

}  // namespace paper
