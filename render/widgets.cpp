/*
 * Works in two stages: the look functions copy what matters from a node into a plain value, and
 * the draw functions paint from that value without going back to the node. Popup rectangles arrive
 * in stage coordinates and are brought into the node's own, so a closed control and its popup are
 * drawn in the same space. Labels travel as pointers to blocks obtained from the TextCache, and
 * the draw functions paint them through the cache they are given. A look with no size draws
 * nothing.
 */
#include "render/widgets.h"

#include <cairo.h>

#include <algorithm>

#include "render/cairo_util.h"
#include "render/palette.h"

namespace render {

namespace {

constexpr double cornerRadius = 6;
constexpr double labelInset = 10;
// Kept free of label text at the right end; the arrow is centred in it.
constexpr double arrowArea = 30;
constexpr double scrollbarWidth = 8;

/// A stage rectangle in the node's own coordinates.
stage::Rect toLocal(const stage::Node& node, const stage::Rect& onStage) {
    return node.globalTransform().inverted().apply(onStage);
}

// Null for an empty label, which drawLabel skips. Looks compare this pointer, not the text, so two
// are equal only if the cache gave the same block for both.
const TextBlock* labelBlock(TextCache& texts, const std::string& label, const stage::TextStyle& style) {
    return label.empty() ? nullptr : &texts.get({label, &style, -1, false});
}

void drawLabel(cairo_t* cr, TextCache& texts, const TextBlock* block, const stage::Rect& area) {
    if (!block || area.empty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    // Puts the block's logical box, not its origin, at the left edge and centres it vertically. In
    // an area 30 high at y 0, a block 18 high whose box starts at y 2 gets origin y 0 + 6 - 2 = 4.
    stage::Point origin{area.x - block->logical().x,
                        area.y + (area.height - block->logical().height) / 2 - block->logical().y};
    texts.paint(cr, *block, origin);
    cairo_restore(cr);
}

void drawBoxShape(cairo_t* cr, const stage::Rect& r, std::uint32_t fill, std::uint32_t border,
                  double borderWidth) {
    // A stroke straddles its path, so the path is moved in by half the border to keep the outline
    // inside r. With a border of 2, a box from 0 to 100 gets a path from 1 to 99.
    double h = borderWidth / 2;
    roundedRectangle(cr, r.x + h, r.y + h, r.width - borderWidth, r.height - borderWidth,
                     cornerRadius);
    setSourceColor(cr, fill);
    cairo_fill_preserve(cr);
    setSourceColor(cr, border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
}

}  // namespace

ComboLook lookOf(const stage::ComboBox& combo, TextCache& texts) {
    ComboLook look{combo.width(), combo.height(), combo.enabled(), combo.isOpen(), nullptr};
    stage::TextStyle style = combo.style();
    // Changes this copy only; the combo box keeps its own colour.
    if (!look.enabled) style.color = palette::muted;
    look.label = labelBlock(texts, combo.selectedLabel(), style);
    return look;
}

ComboListLook listLookOf(const stage::ComboBox& combo, TextCache& texts) {
    ComboListLook look;
    stage::Rect list = toLocal(combo, combo.popupBounds());
    int rows = combo.visibleRows();
    // The look returned here has zero size, which drawComboList ignores. The check also keeps the
    // row height below from dividing by zero.
    if (list.empty() || rows <= 0) return look;
    look.x = list.x;
    look.y = list.y;
    look.width = list.width;
    look.height = list.height;
    look.rowHeight = list.height / rows;
    for (int i = 0; i < rows; ++i) {
        // Rows in the look count from the first visible one: with row 3 on top, hovered item 5
        // becomes hoveredRow 2. An item scrolled out of view leaves its field at -1.
        int index = combo.firstVisibleRow() + i;
        const stage::ComboItem* item = combo.itemAt(index);
        if (!item) break;
        look.labels.push_back(labelBlock(texts, item->label, combo.style()));
        if (index == combo.hoveredRow()) look.hoveredRow = i;
        if (index == combo.selectedIndex()) look.selectedRow = i;
    }
    if (combo.length() > std::size_t(combo.rowCount())) {
        double total = double(combo.length());
        // The first row's highest position, at least 1 because it is a divisor below.
        double maxFirst = std::max(1.0, total - rows);
        look.scrollbar = true;
        look.thumbHeight = double(rows) / total;
        // The thumb travels over what its own height leaves free. For 20 items and 5 rows the
        // height is 0.25; at first row 15 the top is 0.75 * 15 / 15 = 0.75, so the thumb ends at
        // the track's end.
        look.thumbTop = (1 - look.thumbHeight) * std::clamp(combo.firstVisibleRow() / maxFirst, 0.0, 1.0);
    }
    return look;
}

PickerLook lookOf(const stage::ColorPicker& picker) {
    return {picker.size(), picker.selectedColor(), picker.isOpen()};
}

PaletteLook paletteLookOf(const stage::ColorPicker& picker) {
    PaletteLook look;
    stage::Rect panel = toLocal(picker, picker.popupBounds());
    if (panel.empty()) return look;
    look.x = panel.x;
    look.y = panel.y;
    look.width = panel.width;
    look.height = panel.height;
    const auto& colors = picker.palette();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        stage::Rect r = toLocal(picker, picker.swatchRect(i));
        // Selection goes by colour, so swatches of equal colour are all marked; hovering goes by
        // index.
        look.swatches.push_back({r.x, r.y, r.width, r.height, colors[i],
                                 int(i) == picker.hoveredSwatch(), colors[i] == picker.selectedColor()});
    }
    return look;
}

void drawCombo(cairo_t* cr, const ComboLook& look, TextCache& texts) {
    double w = look.width, h = look.height;
    if (!(w > 0) || !(h > 0)) return;
    drawBoxShape(cr, {0, 0, w, h}, look.enabled ? palette::paper : palette::light,
                 !look.enabled ? palette::muted : look.open ? palette::primary : palette::border,
                 look.open ? 2 : 1.5);
    drawLabel(cr, texts, look.label, {labelInset, 0, std::max(0.0, w - labelInset - arrowArea), h});

    // Down while closed, up while open.
    double cx = w - arrowArea / 2, cy = h / 2, half = 6;
    // Flips the triangle about cy. With cy 15, the closed arrow has its base at y 12 and its tip
    // at 18; the open one swaps them.
    double dir = look.open ? -1 : 1;
    cairo_move_to(cr, cx - half, cy - dir * half / 2);
    cairo_line_to(cr, cx + half, cy - dir * half / 2);
    cairo_line_to(cr, cx, cy + dir * half / 2);
    cairo_close_path(cr);
    setSourceColor(cr, look.enabled ? palette::ink : palette::muted);
    cairo_fill(cr);
}

void drawComboList(cairo_t* cr, const ComboListLook& look, TextCache& texts) {
    if (!(look.width > 0) || !(look.height > 0)) return;
    cairo_save(cr);
    cairo_rectangle(cr, look.x, look.y, look.width, look.height);
    setSourceColor(cr, palette::paper);
    // The path is kept because the clip on the next line uses the same rectangle.
    cairo_fill_preserve(cr);
    cairo_clip(cr);

    // Rows end 12 from the right edge and the track starts 11 from it, leaving a gap of 1.
    double rowWidth = look.width - (look.scrollbar ? scrollbarWidth + 4 : 0);
    for (std::size_t i = 0; i < look.labels.size(); ++i) {
        stage::Rect row{look.x, look.y + double(i) * look.rowHeight, rowWidth, look.rowHeight};
        bool hovered = int(i) == look.hoveredRow;
        if (hovered || int(i) == look.selectedRow) {
            cairo_rectangle(cr, row.x, row.y, row.width, row.height);
            // Hovering wins when the row is also the selected one.
            setSourceColor(cr, hovered ? palette::highlight : palette::selection);
            cairo_fill(cr);
        }
        drawLabel(cr, texts, look.labels[i],
                  {row.x + labelInset, row.y, std::max(0.0, row.width - 2 * labelInset), row.height});
    }

    if (look.scrollbar) {
        double x = look.x + look.width - scrollbarWidth - 3, top = look.y + 3;
        double height = look.height - 6;
        roundedRectangle(cr, x, top, scrollbarWidth, height, scrollbarWidth / 2);
        setSourceColor(cr, palette::track);
        cairo_fill(cr);
        // Keeps the thumb at least 16 high in long lists. On a track of 100, a share of 0.05 would
        // give 5; the limit on y below then stops the taller thumb at 84 instead of 95.
        double thumb = std::max(scrollbarWidth * 2, height * look.thumbHeight);
        double y = top + std::min(height * look.thumbTop, height - thumb);
        roundedRectangle(cr, x, y, scrollbarWidth, thumb, scrollbarWidth / 2);
        setSourceColor(cr, palette::border);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Drawn after the clip is lifted and over the rows, so that their backgrounds do not cover the
    // border.
    cairo_rectangle(cr, look.x + 0.75, look.y + 0.75, look.width - 1.5, look.height - 1.5);
    setSourceColor(cr, palette::border);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawPicker(cairo_t* cr, const PickerLook& look) {
    if (!(look.size > 0)) return;
    drawBoxShape(cr, {0, 0, look.size, look.size}, look.color,
                 look.open ? palette::primary : palette::border, look.open ? 2 : 1.5);
}

void drawPalette(cairo_t* cr, const PaletteLook& look) {
    if (!(look.width > 0) || !(look.height > 0)) return;
    drawBoxShape(cr, {look.x, look.y, look.width, look.height}, palette::paper, palette::border, 1.5);
    for (const PaletteLook::Swatch& s : look.swatches) {
        if (!(s.width > 0) || !(s.height > 0)) continue;
        if (s.hovered) {
            roundedRectangle(cr, s.x + 1, s.y + 1, s.width - 2, s.height - 2, cornerRadius);
            setSourceColor(cr, palette::highlight);
            cairo_fill(cr);
        }
        // The highlight is inset by 1 and the colour box by 4, so a hovered swatch shows a ring 3
        // wide.
        double inset = 4;
        drawBoxShape(cr, {s.x + inset, s.y + inset, s.width - 2 * inset, s.height - 2 * inset},
                     s.color, s.selected ? palette::ink : palette::border, s.selected ? 2.5 : 1);
    }
}

}  // namespace render
