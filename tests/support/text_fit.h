// Whether a text stays inside its field, laid out the way the renderer lays
// it out: the field's style, its wrap width and its markup.
#pragma once

#include <string>

#include "render/text_cache.h"
#include "render/text_field_painter.h"
#include "stage/text_field.h"

namespace support {

class TextFit {
public:
    /// The text's box from the field's top-left corner, as the field would
    /// show it (a text without a background starts at the small gutter).
    stage::Rect box(const stage::TextField& field, const std::string& text) {
        double gutter = field.background() ? render::boxedTextGutter : render::textGutter;
        double inner = field.width() - 2 * gutter;
        const auto& block = texts_.get({text, &field.style(), field.multiline() ? inner : -1, field.markup()});
        stage::Rect r = block.logical();
        return {r.x + gutter, r.y + gutter, r.width, r.height};
    }

    /// True when the text, written into the field, keeps within its width
    /// and its height.
    bool fits(const stage::TextField& field, const std::string& text) {
        double gutter = field.background() ? render::boxedTextGutter : render::textGutter;
        stage::Rect r = box(field, text);
        return r.right() <= field.width() - gutter + 0.5 && r.bottom() <= field.height() - gutter + 0.5;
    }
    bool fits(const stage::TextField& field) { return fits(field, field.text()); }

    /// What laying out reported (markup that does not parse, a missing font).
    std::vector<std::string> problems() const { return problems_.all(); }

private:
    render::Problems problems_;
    render::TextCache texts_{problems_};
};

}  // namespace support
