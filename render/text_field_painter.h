// Draws a text in its box (a text field's appearance): the box when it has
// one, the text, and the caret of the focused input field. What is drawn is
// first laid out as a look, so two frames can be compared without drawing.
#pragma once

#include "render/text_cache.h"
#include "stage/appearance.h"
#include "stage/node.h"

namespace render {

/// Space between a field's edge and its text, in stage pixels.
inline constexpr double textGutter = 2;
/// The same for a field drawn with a box.
inline constexpr double boxedTextGutter = 8;

struct TextLook {
    double width = 0, height = 0;
    bool background = false, focused = false;
    std::uint32_t fill = 0, border = 0;
    const TextBlock* block = nullptr;  ///< null: no text to show
    stage::Point origin;               ///< of the layout, in the field's coordinates
    bool clip = false;                 ///< input text stays inside its box
    bool caret = false;
    stage::Rect caretBox;
    std::uint32_t caretColor = 0;

    bool operator==(const TextLook& o) const;
    /// Everything it may paint, in the field's coordinates.
    stage::Rect extent() const;
};

TextLook lookOf(const stage::TextAppearance& text, TextCache& texts);
/// The look of the text a node draws (a text field's), or an empty look
/// when it draws none.
TextLook textLookOf(const stage::Node& node, TextCache& texts);
void drawText(cairo_t* cr, const TextLook& look, TextCache& texts);

}  // namespace render
