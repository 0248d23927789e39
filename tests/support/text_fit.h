// Whether a text stays inside its field, laid out the way the renderer lays
// it out: the field's style, its wrap width and its markup.
#pragma once

#include <string>
#include <vector>

#include "render/text_cache.h"
#include "render/text_field_painter.h"
#include "stage/definitions.h"
#include "stage/text_field.h"

namespace support {

class TextFit {
public:
    /// What a field is, for laying a text out in it.
    struct Field {
        const stage::TextStyle* style = nullptr;
        double width = 0, height = 0;
        bool multiline = false, markup = false, background = false;

        double gutter() const { return background ? render::boxedTextGutter : render::textGutter; }
    };
    static Field of(const stage::TextField& f) {
        return {&f.style(), f.width(), f.height(), f.multiline(), f.markup(), f.background()};
    }
    static Field of(const stage::ChildDef& d) {
        return {&d.style, d.width, d.height, d.multiline, d.markup, d.background};
    }

    /// The text's box from the field's top-left corner, as the field would
    /// show it (a text without a background starts at the small gutter).
    stage::Rect box(const Field& field, const std::string& text) {
        double inner = field.width - 2 * field.gutter();
        const auto& block = texts_.get({text, field.style, field.multiline ? inner : -1, field.markup});
        stage::Rect r = block.logical();
        return {r.x + field.gutter(), r.y + field.gutter(), r.width, r.height};
    }
    stage::Rect box(const stage::TextField& field, const std::string& text) { return box(of(field), text); }

    /// True when the text, written into the field, keeps within its width
    /// and its height. A single line sits in the middle of its field's
    /// height, so it needs only the height; more lines start at the gutter.
    bool fits(const Field& field, const std::string& text) {
        stage::Rect r = box(field, text);
        bool wide = r.right() <= field.width - field.gutter() + 0.5;
        if (field.multiline) return wide && r.bottom() <= field.height - field.gutter() + 0.5;
        // The line's box holds the font's spacing above and below; what must
        // stay inside is what is drawn.
        const auto& block = texts_.get({text, field.style, -1, field.markup});
        double top = (field.height - block.logical().height) / 2 - block.logical().y;
        return wide && top + block.ink().y >= -0.5 && top + block.ink().bottom() <= field.height + 0.5;
    }
    bool fits(const stage::TextField& field, const std::string& text) { return fits(of(field), text); }
    bool fits(const stage::TextField& field) { return fits(field, field.text()); }

    /// What laying out reported (markup that does not parse, a missing font).
    std::vector<std::string> problems() const { return problems_.all(); }

private:
    render::Problems problems_;
    render::TextCache texts_{problems_};
};

}  // namespace support
