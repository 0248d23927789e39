/*
 * Paints drop-down boxes, their lists, colour pickers and palettes in two steps. The `lookOf`
 * overloads turn an appearance into a plain look, fetching laid-out text from the cache where
 * there are labels, and the draw functions then paint from the look alone. `drawBoxShape` and
 * `drawLabel` are shared, so borders and clipped labels behave alike across the controls. A look
 * without a positive size paints nothing, and a NaN size counts as such because the tests are
 * written as `!(w > 0)`.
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
constexpr double arrowArea = 30;
constexpr double scrollbarWidth = 8;

// An empty label gives null, which `drawLabel` skips. The width of -1 is what single-line text
// fields pass too, and the last value marks the text as plain rather than markup.
const TextBlock* labelBlock(TextCache& texts, std::string_view label, const stage::TextStyle& style) {
    return label.empty() ? nullptr : &texts.get({label, &style, -1, false});
}

void drawLabel(cairo_t* cr, TextCache& texts, const TextBlock* block, const stage::Rect& area) {
    if (!block || area.empty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    // The logical box may not start at zero, so its own offset is taken off. In an area 30 high, a
    // block 18 high that starts at y 2 gets its origin 4 below the area's top. Text wider than the
    // area is cut at its right edge by the clip.
    stage::Point origin{area.x - block->logical().x,
                        area.y + (area.height - block->logical().height) / 2 - block->logical().y};
    texts.paint(cr, *block, origin);
    cairo_restore(cr);
}

void drawBoxShape(cairo_t* cr, const stage::Rect& r, std::uint32_t fill, std::uint32_t border,
                  double borderWidth) {
    // A stroke spreads to both sides of its path, so the path is moved in by half the border. With
    // a border of 2 the path runs 1 inside the edge and the stroke covers 0 to 2, staying within
    // `r`.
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

ComboLook lookOf(const stage::DropDownAppearance& box, TextCache& texts) {
    ComboLook look{box.width, box.height, box.enabled, box.open, nullptr};
    // The style is copied because a disabled box replaces its colour, which must not reach the
    // shared style.
    stage::TextStyle style = box.style ? *box.style : stage::TextStyle{};
    if (!look.enabled) style.color = palette::muted;
    look.label = labelBlock(texts, box.label, style);
    return look;
}

ComboListLook lookOf(const stage::ListAppearance& list, TextCache& texts) {
    static const stage::TextStyle plain;
    const stage::TextStyle& style = list.style ? *list.style : plain;
    ComboListLook look;
    look.x = list.area.x;
    look.y = list.area.y;
    look.width = list.area.width;
    look.height = list.area.height;
    look.rowHeight = list.rowHeight;
    // Empty labels are pushed as null rather than left out, so an index in `labels` stays the row
    // number that `hoveredRow` and `selectedRow` refer to.
    for (std::string_view label : list.labels) look.labels.push_back(labelBlock(texts, label, style));
    look.hoveredRow = list.hoveredRow;
    look.selectedRow = list.selectedRow;
    look.scrollbar = list.scrollbar;
    look.thumbTop = list.thumbTop;
    look.thumbHeight = list.thumbHeight;
    return look;
}

PickerLook lookOf(const stage::SwatchAppearance& swatch) { return {swatch.size, swatch.color, swatch.open}; }

PaletteLook lookOf(const stage::PaletteAppearance& panel) {
    PaletteLook look;
    look.x = panel.area.x;
    look.y = panel.area.y;
    look.width = panel.area.width;
    look.height = panel.area.height;
    // Swatch areas are copied unchanged and drawn without adding the panel's corner, so they must
    // be in the same coordinates as the panel itself.
    for (const auto& s : panel.swatches)
        look.swatches.push_back({s.area.x, s.area.y, s.area.width, s.area.height, s.color, s.hovered, s.selected});
    return look;
}

void drawCombo(cairo_t* cr, const ComboLook& look, TextCache& texts) {
    double w = look.width, h = look.height;
    if (!(w > 0) || !(h > 0)) return;
    drawBoxShape(cr, {0, 0, w, h}, look.enabled ? palette::paper : palette::light,
                 !look.enabled ? palette::muted : look.open ? palette::primary : palette::border,
                 look.open ? 2 : 1.5);
    // The arrow's strip is kept free of text: a box 120 wide leaves 120 - 10 - 30 = 80 for the
    // label. Narrower boxes stop at 0, and `drawLabel` then draws nothing.
    drawLabel(cr, texts, look.label, {labelInset, 0, std::max(0.0, w - labelInset - arrowArea), h});

    // Down while closed, up while open.
    double cx = w - arrowArea / 2, cy = h / 2, half = 6;
    // The sign turns the triangle over. At a height of 40 the closed arrow has its base at y 17
    // and its tip at 23; open, the two change places.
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
    cairo_fill_preserve(cr);
    cairo_clip(cr);

    // Rows give up 12 pixels to the scrollbar, so neither their highlight nor their label runs
    // beneath it.
    double rowWidth = look.width - (look.scrollbar ? scrollbarWidth + 4 : 0);
    for (std::size_t i = 0; i < look.labels.size(); ++i) {
        stage::Rect row{look.x, look.y + double(i) * look.rowHeight, rowWidth, look.rowHeight};
        // A row number of -1 matches no index. Where the same row is both hovered and selected,
        // the hover colour wins.
        bool hovered = int(i) == look.hoveredRow;
        if (hovered || int(i) == look.selectedRow) {
            cairo_rectangle(cr, row.x, row.y, row.width, row.height);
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
        // The thumb is kept at least 16 long and is then held within the track. On a track of 200,
        // a share of 0.05 gives 10, raised to 16; a top share of 0.95 gives 190, pulled back to
        // 184 so that the thumb ends at the track's end.
        double thumb = std::max(scrollbarWidth * 2, height * look.thumbHeight);
        double y = top + std::min(height * look.thumbTop, height - thumb);
        roundedRectangle(cr, x, y, scrollbarWidth, thumb, scrollbarWidth / 2);
        setSourceColor(cr, palette::border);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // The frame is stroked after the rows so that their fills do not cover it.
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
        // The highlight goes beneath the colour box, which is inset by 4, so it shows as a band
        // around the swatch.
        if (s.hovered) {
            roundedRectangle(cr, s.x + 1, s.y + 1, s.width - 2, s.height - 2, cornerRadius);
            setSourceColor(cr, palette::highlight);
            cairo_fill(cr);
        }
        double inset = 4;
        drawBoxShape(cr, {s.x + inset, s.y + inset, s.width - 2 * inset, s.height - 2 * inset},
                     s.color, s.selected ? palette::ink : palette::border, s.selected ? 2.5 : 1);
    }
}

}  // namespace render
