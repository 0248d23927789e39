#include "render/text_field_painter.h"

#include <cairo.h>

#include <algorithm>

#include "render/cairo_util.h"
#include "render/looks.h"
#include "render/palette.h"

namespace render {

namespace {

double alignmentShare(stage::Align align) {
    switch (align) {
        case stage::Align::Center: return 0.5;
        case stage::Align::Right: return 1;
        case stage::Align::Left: break;
    }
    return 0;
}

}  // namespace

bool TextLook::operator==(const TextLook& o) const {
    return width == o.width && height == o.height && background == o.background &&
           focused == o.focused && fill == o.fill && border == o.border && block == o.block &&
           same(origin, o.origin) && clip == o.clip && caret == o.caret &&
           same(caretBox, o.caretBox) && caretColor == o.caretColor;
}

stage::Rect TextLook::extent() const {
    stage::Rect box{0, 0, width, height};
    if (clip || !block) return box;
    stage::Rect ink = block->ink().united(block->logical());
    return box.united({ink.x + origin.x, ink.y + origin.y, ink.width, ink.height});
}

TextLook lookOf(const stage::TextField& field, TextCache& texts) {
    TextLook look;
    look.width = field.width();
    look.height = field.height();
    if (!(look.width > 0) || !(look.height > 0)) return look;
    look.background = field.background();
    look.focused = field.input() && field.focused();
    look.fill = field.backgroundColor();
    look.border = look.focused ? palette::primary : field.borderColor();

    std::string shown = field.masked() ? field.displayText() : std::string();
    const std::string& text = field.masked() ? shown : field.text();
    // Text inside a drawn box keeps clear of its rounded border.
    double gutter = field.background() ? boxedTextGutter : textGutter;
    double inner = std::max(0.0, field.width() - 2 * gutter);
    TextKey key{text, &field.style(), field.multiline() ? inner : -1,
                field.markup() && !field.masked()};
    const TextBlock& block = texts.get(key);

    stage::Point origin{gutter, gutter};
    const stage::Rect& box = block.logical();
    if (!field.multiline()) {
        // One line: aligned within the field; an input line too long for
        // its box shows its end, where the pupil is typing.
        if (field.input() && box.width > inner)
            origin.x += inner - box.right();
        else
            origin.x += (inner - box.width) * alignmentShare(field.style().align) - box.x;
        // A single line sits in the middle of its field's height.
        origin.y = (field.height() - box.height) / 2 - box.y;
    }
    look.block = text.empty() ? nullptr : &block;
    look.origin = origin;
    look.clip = field.input();
    if (look.focused) {
        stage::Rect caret = block.endCaret();
        double x = std::min(origin.x + caret.x, field.width() - gutter);
        double height = caret.height > 0 ? caret.height : field.style().size * 1.2;
        look.caret = true;
        look.caretBox = {x, origin.y + caret.y, 1.5, height};
        look.caretColor = field.textColor();
    }
    return look;
}

void drawText(cairo_t* cr, const TextLook& look, TextCache& texts) {
    if (!(look.width > 0) || !(look.height > 0)) return;
    if (look.background) {
        double inset = look.focused ? 1 : 0.75;
        roundedRectangle(cr, inset, inset, look.width - 2 * inset, look.height - 2 * inset, 6);
        setSourceColor(cr, look.fill);
        cairo_fill_preserve(cr);
        setSourceColor(cr, look.border);
        cairo_set_line_width(cr, look.focused ? 2 : 1.5);
        cairo_stroke(cr);
    }
    if (look.clip) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, look.width, look.height);
        cairo_clip(cr);
    }
    if (look.block) texts.paint(cr, *look.block, look.origin);
    if (look.caret) {
        setSourceColor(cr, look.caretColor);
        cairo_rectangle(cr, look.caretBox.x, look.caretBox.y, look.caretBox.width,
                        look.caretBox.height);
        cairo_fill(cr);
    }
    if (look.clip) cairo_restore(cr);
}

}  // namespace render
