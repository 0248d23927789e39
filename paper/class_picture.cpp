#include "paper/class_picture.h"

#include <cairo.h>

#include <algorithm>

namespace paper {

void drawClassPart(Canvas& canvas, const stage::ClassDef& classDef, const stage::Rect& part, const stage::Rect& box) {
    if (part.width <= 0 || part.height <= 0) return;
    double scale = std::min(box.width / part.width, box.height / part.height);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, box.x + (box.width - part.width * scale) / 2, box.y + (box.height - part.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -part.x, -part.y);
    cairo_new_path(cr);
    cairo_rectangle(cr, part.x, part.y, part.width, part.height);
    cairo_clip(cr);
    for (const auto& child : classDef.children) {
        if (!child.visible) continue;
        if (child.kind == stage::Kind::Shape && child.art.present())
            canvas.art(child.art.file, {child.x + child.art.x, child.y + child.art.y, child.art.width, child.art.height});
        // Texts are centred in their boxes, as the logo's are; those with
        // markup are left out (the logo's title, which the header replaces).
        if (child.kind == stage::Kind::Text && !child.markup && !child.text.empty())
            canvas.centred(child.text, child.style, {child.x, child.y, child.width, child.height});
    }
    cairo_restore(cr);
}

}  // namespace paper
