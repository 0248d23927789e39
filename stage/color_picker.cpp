/*
 * Lays out and runs a colour palette that pops up over the stage beside its swatch. Opening
 * registers the picker with the stage as a popup; pointer and key input then arrives through the
 * popup methods, which move a highlight or pick a colour. Swatch positions, hit testing, keyboard
 * picks and the reported appearance rest on one layout, computed on demand in stage coordinates
 * from the palette's size and the picker's place. A pick stores the colour, closes the palette and
 * then fires Change.
 */
#include "stage/color_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stage/appearance.h"
#include "stage/field_writer.h"
#include "stage/stage.h"

namespace stage {

namespace {

constexpr double padding = 6;

// The mask leaves at most six hex digits, so they and the terminator fit the buffer; leading zeros
// stay, as in "000000" for black.
std::string hex6(std::uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "%06x", rgb & 0xFFFFFFu);
    return out;
}

}  // namespace

ColorPicker::ColorPicker() : Node(Kind::Picker) {
    setHandCursor(true);
    palette_ = {0x000000, 0xFFFFFF, 0xE5484D, 0xF5A623, 0xFFD54A, 0x3BA55C,
                0x2F6FDE, 0x7B4FD6, 0xE86AA6, 0x8B5A2B, 0x7A8AA0, 0x1F2A44};
}

std::shared_ptr<Node> ColorPicker::make(const ChildDef& d, const Library&, Stage*) {
    auto p = std::make_shared<ColorPicker>();
    if (!d.palette.empty()) p->setPalette(d.palette);
    p->setSelectedColor(d.selectedColor);
    if (d.width > 0) p->setSize(d.width);
    return p;
}

// Leaves the selected colour alone, so it may be one that the new palette lacks.
void ColorPicker::setPalette(std::vector<std::uint32_t> colors) {
    palette_ = std::move(colors);
    changed();
}

// At least 1 even for an empty palette, because the layout divides by it.
int ColorPicker::columns() const { return std::max(1, std::min(int(palette_.size()), 6)); }

// Sizes are in stage units, whatever the picker's own scale. Rows round up: 12 colours in 6
// columns give (12 + 5) / 6 = 2 rows, a box of 276 by 100. It hangs below the swatch, goes above
// when the stage ends too soon, and is kept from starting left of or above the stage.
Rect ColorPicker::popupBounds() const {
    int cols = columns();
    int rows = int((palette_.size() + std::size_t(cols) - 1) / std::size_t(cols));
    double w = cols * swatchSize() + 2 * padding, h = rows * swatchSize() + 2 * padding;
    Rect box = stageBounds();
    double x = std::clamp(box.x, 0.0, std::max(0.0, Stage::width - w));
    double y = box.bottom() + h <= Stage::height ? box.bottom() : box.y - h;
    return {x, std::max(0.0, y), w, h};
}

// Entries fill row by row: with 6 columns, index 8 is column 2, row 1, so it starts 94 right of
// and 50 below the box's corner.
Rect ColorPicker::swatchRect(std::size_t index) const {
    Rect grid = popupBounds();
    int cols = columns();
    double col = double(index % std::size_t(cols)), row = double(index / std::size_t(cols));
    return {grid.x + padding + col * swatchSize(), grid.y + padding + row * swatchSize(), swatchSize(), swatchSize()};
}

int ColorPicker::swatchAt(Point p) const {
    for (std::size_t i = 0; i < palette_.size(); ++i)
        if (swatchRect(i).contains(p)) return int(i);
    return -1;
}

void ColorPicker::open() {
    if (open_ || palette_.empty()) return;
    open_ = true;
    hovered_ = -1;
    if (stage()) stage()->openPopup(this);
    changed();
}

void ColorPicker::close() {
    if (!open_) return;
    // Cleared before the stage is told, so a nested close() returns at once.
    open_ = false;
    if (stage()) stage()->closePopup(this);
    changed();
}

void ColorPicker::popupClosed() {
    open_ = false;
    hovered_ = -1;
    changed();
}

void ColorPicker::popupMove(Point p) { set(hovered_, swatchAt(p)); }

void ColorPicker::popupPress(Point p) {
    int i = swatchAt(p);
    // A press on the padding or an unfilled cell picks nothing and leaves the palette open.
    if (i < 0) return;
    selected_ = palette_[std::size_t(i)];
    close();
    dispatchChange();
}

bool ColorPicker::popupKey(const Event& e) {
    const int count = int(palette_.size()), cols = columns();
    int at = hovered_;
    // With nothing highlighted, the keys start from the selected colour, or from the first entry
    // when the palette lacks it.
    if (at < 0) {
        auto it = std::find(palette_.begin(), palette_.end(), selected_);
        at = it == palette_.end() ? 0 : int(it - palette_.begin());
    }
    switch (e.key) {
        case Key::Left: at = std::max(0, at - 1); break;
        case Key::Right: at = std::min(count - 1, at + 1); break;
        // Up and Down stay put when no entry lies there: of 12 colours, index 8 goes up to 2, but
        // down would be 14, so it stays. Left and Right run on across row ends.
        case Key::Up: at = at - cols >= 0 ? at - cols : at; break;
        case Key::Down: at = at + cols < count ? at + cols : at; break;
        case Key::Home: at = 0; break;
        case Key::End: at = count - 1; break;
        case Key::Escape: close(); return true;
        // Picks through the swatch's centre, so keys and pointer share one path.
        case Key::Enter: popupPress(swatchRect(std::size_t(at)).centre()); return true;
        default:
            if (e.key == Key::Character && e.charCode == ' ') {
                popupPress(swatchRect(std::size_t(at)).centre());
                return true;
            }
            return false;
    }
    set(hovered_, at);
    return true;
}

void ColorPicker::pressDefault() {
    if (open_) close();
    else open();
}

// ---- What it says of itself --------------------------------------------------

void ColorPicker::appearance(AppearanceSink& sink) const { sink.swatch({size_, selected_, open_}); }

void ColorPicker::popupAppearance(AppearanceSink& sink) const {
    // The layout is in stage coordinates, while the sink gets the picker's own.
    const Matrix toLocal = globalTransform().inverted();
    PaletteAppearance panel;
    panel.area = toLocal.apply(popupBounds());
    if (panel.area.empty()) return;
    for (std::size_t i = 0; i < palette_.size(); ++i)
        panel.swatches.push_back({toLocal.apply(swatchRect(i)), palette_[i], int(i) == hovered_,
                                  palette_[i] == selected_});
    sink.palette(panel);
}

void ColorPicker::writeFields(FieldWriter& out) const {
    out.colour("selectedColor", selected_);
    out.flag("open", open_);
}

Accessible ColorPicker::accessible() const {
    Accessible a = Node::accessible();
    a.role = Role::ColorChooser;
    a.value = hex6(selected_);
    a.states.set(State::Expandable);
    a.states.set(State::Expanded, open_);
    return a;
}

std::string ColorPicker::choiceValue(std::size_t index) const {
    return index < palette_.size() ? hex6(palette_[index]) : std::string();
}

}  // namespace stage
