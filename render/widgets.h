// Drop-down boxes, lists, swatches and palettes (what combo boxes and
// colour pickers draw), drawn natively in the app's palette: the closed
// control in the tree, its open list or palette above everything. Each part
// is first laid out as a look, so two frames can be compared without drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "render/text_cache.h"
#include "stage/appearance.h"

namespace render {

/// A closed combo box, in its own coordinates.
struct ComboLook {
    double width = 0, height = 0;
    bool enabled = true, open = false;
    const TextBlock* label = nullptr;
    bool operator==(const ComboLook& o) const = default;
    stage::Rect extent() const { return {-2, -2, width + 4, height + 4}; }
};

/// An open list, in the combo box's coordinates.
struct ComboListLook {
    double x = 0, y = 0, width = 0, height = 0;
    double rowHeight = 0;
    std::vector<const TextBlock*> labels;  ///< of the rows shown
    int hoveredRow = -1, selectedRow = -1;  ///< of those rows, or -1
    bool scrollbar = false;
    double thumbTop = 0, thumbHeight = 0;  ///< within the track, as shares of it
    bool operator==(const ComboListLook& o) const = default;
    stage::Rect extent() const { return {x - 2, y - 2, width + 4, height + 4}; }
};

/// A closed colour picker, in its own coordinates.
struct PickerLook {
    double size = 0;
    std::uint32_t color = 0;
    bool open = false;
    bool operator==(const PickerLook& o) const = default;
    stage::Rect extent() const { return {-2, -2, size + 4, size + 4}; }
};

/// An open palette, in the picker's coordinates.
struct PaletteLook {
    struct Swatch {
        double x = 0, y = 0, width = 0, height = 0;
        std::uint32_t color = 0;
        bool hovered = false, selected = false;
        bool operator==(const Swatch& o) const = default;
    };
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<Swatch> swatches;
    bool operator==(const PaletteLook& o) const = default;
    stage::Rect extent() const { return {x - 2, y - 2, width + 4, height + 4}; }
};

ComboLook lookOf(const stage::DropDownAppearance& box, TextCache& texts);
ComboListLook lookOf(const stage::ListAppearance& list, TextCache& texts);
PickerLook lookOf(const stage::SwatchAppearance& swatch);
PaletteLook lookOf(const stage::PaletteAppearance& palette);

void drawCombo(cairo_t* cr, const ComboLook& look, TextCache& texts);
void drawComboList(cairo_t* cr, const ComboListLook& look, TextCache& texts);
void drawPicker(cairo_t* cr, const PickerLook& look);
void drawPalette(cairo_t* cr, const PaletteLook& look);

}  // namespace render
