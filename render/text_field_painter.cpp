#include "render/text_field_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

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

/// The field's text laid out at its own size or, for a field that shrinks
/// its text to fit, at the largest size down to its smallest at which the
/// text fits the box: one line within the width, several within the height.
/// `fits` tells whether the text fits at the size chosen.
const TextBlock& layOutToFit(const stage::TextAppearance& field, TextCache& texts, const TextKey& key,
                             double innerWidth, double innerHeight, bool& fits) {
    auto within = [&](const TextBlock& b) {
        return field.multiline ? b.logical().height <= innerHeight : b.logical().width <= innerWidth;
    };
    const TextBlock* block = &texts.get(key);
    fits = within(*block);
    if (fits || !field.shrinksToFit || key.text.empty()) return *block;
    stage::TextStyle style = *field.style;
    TextKey smaller = key;
    smaller.style = &style;
    while (style.size > field.minSize) {
        // One line shrinks about in proportion to its width; lines that wrap
        // are tried a pixel at a time.
        double next = style.size - 1;
        if (!field.multiline && block->logical().width > 0)
            next = std::floor(style.size * innerWidth / block->logical().width * 2) / 2;
        style.size = std::max(field.minSize, std::min(next, style.size - 0.5));
        block = &texts.get(smaller);
        if ((fits = within(*block))) break;
    }
    return *block;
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

TextLook lookOf(const stage::TextAppearance& field, TextCache& texts) {
    static const stage::TextStyle plain;
    TextLook look;
    look.width = field.width;
    look.height = field.height;
    if (!(look.width > 0) || !(look.height > 0)) return look;
    const stage::TextStyle& style = field.style ? *field.style : plain;
    look.background = field.background;
    look.focused = field.focused;
    look.fill = field.fill;
    look.border = look.focused ? palette::primary : field.border;

    // Text inside a drawn box keeps clear of its rounded border.
    double gutter = field.background ? boxedTextGutter : textGutter;
    double inner = std::max(0.0, field.width - 2 * gutter);
    TextKey key{field.text, &style, field.multiline ? inner : -1, field.markup};
    double innerHeight = std::max(0.0, field.height - 2 * gutter);
    bool fits = true;
    const TextBlock& block = layOutToFit(field, texts, key, inner, innerHeight, fits);

    stage::Point origin{gutter, gutter};
    const stage::Rect& box = block.logical();
    if (!field.multiline) {
        // One line: aligned within the field; a line too long for a box
        // that keeps it inside shows its end, where the pupil is typing.
        if (field.keptInside && box.width > inner)
            origin.x += inner - box.right();
        else
            origin.x += (inner - box.width) * alignmentShare(style.align) - box.x;
        // A single line sits in the middle of its field's height.
        origin.y = (field.height - box.height) / 2 - box.y;
    } else if (field.shrinksToFit && !fits) {
        // Lines that overflow even at the smallest size: the last ones show.
        origin.y = field.height - gutter - box.bottom();
    }
    look.block = field.text.empty() ? nullptr : &block;
    look.origin = origin;
    look.clip = field.keptInside;
    if (look.focused) {
        stage::Rect caret = block.endCaret();
        double x = std::min(origin.x + caret.x, field.width - gutter);
        double height = caret.height > 0 ? caret.height : style.size * 1.2;
        look.caret = true;
        look.caretBox = {x, origin.y + caret.y, 1.5, height};
        look.caretColor = style.color;
    }
    return look;
}

TextLook textLookOf(const stage::Node& node, TextCache& texts) {
    struct TextOnly : stage::AppearanceSink {
        TextCache& texts;
        TextLook look;
        explicit TextOnly(TextCache& t) : texts(t) {}
        void text(const stage::TextAppearance& a) override { look = lookOf(a, texts); }
        void dropDown(const stage::DropDownAppearance&) override {}
        void list(const stage::ListAppearance&) override {}
        void swatch(const stage::SwatchAppearance&) override {}
        void palette(const stage::PaletteAppearance&) override {}
    } only(texts);
    node.appearance(only);
    return only.look;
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
