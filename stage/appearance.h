// What a node draws of itself besides its art and its vector drawing, told
// as plain parts: a text in a box, a closed list box, an open list, a
// swatch, a palette. A widget kind describes its look with these
// (Node::appearance, Popup::popupAppearance) and the renderer draws each
// part, so the renderer never needs to know which kind of widget it has.
//
// A part is handed to the sink and used at once: its texts and styles are
// views of the node's own, valid only during the call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "stage/definitions.h"
#include "stage/geometry.h"

namespace stage {

/// A text laid out in a box of its own: a text field.
struct TextAppearance {
    double width = 0, height = 0;
    std::string_view text;  ///< as shown (bullets for a masked field)
    const TextStyle* style = nullptr;
    bool markup = false;     ///< pango markup rather than plain text
    bool multiline = false;  ///< wraps at the box's width
    /// A box drawn behind the text (input fields), with its colours.
    bool background = false;
    std::uint32_t fill = 0xFFFFFF, border = 0x7A8AA0;
    /// An input field with the keyboard's focus: its border shows it, and
    /// its caret stands after the text.
    bool focused = false;
    /// The text stays inside the box: a line too long shows its end.
    bool keptInside = false;
    /// A text too long for the box is drawn smaller, down to `minSize`.
    bool shrinksToFit = false;
    double minSize = 16;
};

/// A closed box that shows one choice and opens a list (a combo box).
struct DropDownAppearance {
    double width = 0, height = 0;
    bool enabled = true, open = false;
    std::string_view label;  ///< the choice shown; empty: none
    const TextStyle* style = nullptr;
};

/// An open list of rows, in its node's coordinates.
struct ListAppearance {
    Rect area;
    double rowHeight = 0;
    std::vector<std::string_view> labels;  ///< of the rows shown, top first
    const TextStyle* style = nullptr;
    int hoveredRow = -1, selectedRow = -1;  ///< of the rows shown, or -1
    bool scrollbar = false;
    double thumbTop = 0, thumbHeight = 0;  ///< within the track, as shares of it
};

/// A square of one colour that opens a palette (a colour picker).
struct SwatchAppearance {
    double size = 0;
    std::uint32_t color = 0;
    bool open = false;
};

/// An open palette of colour swatches, in its node's coordinates.
struct PaletteAppearance {
    struct Swatch {
        Rect area;
        std::uint32_t color = 0;
        bool hovered = false, selected = false;
    };
    Rect area;
    std::vector<Swatch> swatches;
};

/// Takes the parts a node draws, in the order it draws them.
class AppearanceSink {
public:
    virtual ~AppearanceSink() = default;
    virtual void text(const TextAppearance&) = 0;
    virtual void dropDown(const DropDownAppearance&) = 0;
    virtual void list(const ListAppearance&) = 0;
    virtual void swatch(const SwatchAppearance&) = 0;
    virtual void palette(const PaletteAppearance&) = 0;
};

}  // namespace stage
