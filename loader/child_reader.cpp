/*
 * Turns one child element of the layout into a stage::ChildDef. readChild picks the kind from the
 * tag, reads what all kinds share, hands the element to the reader for that kind and calls finish
 * last. Many bad values are reported and give way to a fallback, so reading goes on and one run
 * can show several faults. The readers share the ReadContext, whose list of class references grows
 * through noteClass.
 */
#include "loader/child_reader.h"

#include <climits>
#include <sstream>

#include "loader/drawing_reader.h"
#include "loader/frame_span.h"
#include "loader/text_content.h"

namespace loader {

namespace {

// The span starts as the whole class and is replaced only when the text passes all the checks, so
// firstFrame and lastFrame stay in order and inside the class. In a class of 10 frames, 3-5 gives
// 3 and 5, while 8-12 is reported and the child stays on 1 to 10.
void readFrames(ElementReader& element, stage::ChildDef& def, int classFrames) {
    auto text = element.text("frames");
    def.firstFrame = 1;
    def.lastFrame = classFrames;
    if (!text) return;
    auto span = parseFrameSpan(*text, classFrames);
    std::string written = "frames=\"" + *text + "\"";
    if (!span) {
        element.errorAt("frames", written + " is not a frame span (n, a-b or a-)");
    } else if (span->first > span->last) {
        element.errorAt("frames", written + " is reversed");
    } else if (span->first < 1 || span->last > classFrames) {
        // The span is known to be in order here, so one bound at each end covers both numbers.
        element.errorAt("frames", written + " is outside the class's frames 1-" + std::to_string(classFrames));
    } else {
        def.firstFrame = span->first;
        def.lastFrame = span->last;
    }
}

// Both ends are allowed. A value such as 1.5 is reported and replaced by the fallback, not by the
// nearest limit.
double readUnit(ElementReader& element, const char* attribute, double fallback) {
    auto value = element.number(attribute);
    if (!value) return fallback;
    if (*value < 0 || *value > 1) {
        element.errorAt(attribute, std::string(attribute) + " must lie between 0 and 1");
        return fallback;
    }
    return *value;
}

// Gives nullopt both for a missing value and for one reported as not positive, so callers using
// value_or treat the two alike. Zero is refused too.
std::optional<double> readPositive(ElementReader& element, const char* attribute) {
    auto value = element.number(attribute);
    if (value && *value <= 0) {
        element.errorAt(attribute, std::string(attribute) + " must be greater than 0");
        return std::nullopt;
    }
    return value;
}

// Returns 0 for a missing or refused value; since 0 itself is refused, it never stands for a size
// that was accepted.
double requiredPositive(ElementReader& element, const char* attribute) {
    if (!element.has(attribute)) {
        element.required(attribute);
        return 0;
    }
    return readPositive(element, attribute).value_or(0);
}

/// What every child has: name, frames, placement, visibility and pointer switches.
void readPlacement(ElementReader& element, stage::ChildDef& def, int classFrames) {
    // Kept so that checks made after this element has been read, such as the one for overlapping
    // names, can still point at it.
    def.file = element.file().name();
    def.line = element.line();
    def.name = element.text("name").value_or("");
    // Lookup paths such as a.b are split at the dots, so a name holding one could not be reached
    // through them.
    if (def.name.find('.') != std::string::npos)
        element.errorAt("name", "instance name '" + def.name + "' must not contain '.'");
    readFrames(element, def, classFrames);
    def.x = element.number("x", 0);
    def.y = element.number("y", 0);
    // scale is the default for both axes, and an axis attribute wins over it: scale 2 with scaleX
    // 3 gives 3 across and 2 down.
    double scale = element.number("scale", 1);
    def.scaleX = element.number("scaleX", scale);
    def.scaleY = element.number("scaleY", scale);
    def.rotation = element.number("rotation", 0);
    def.alpha = readUnit(element, "alpha", 1);
    def.visible = element.flag("visible", true);
    def.mouseEnabled = element.flag("mouse");
    def.handCursor = element.flag("hand");
}

void readStyle(ElementReader& element, stage::TextStyle& style) {
    style.font = element.text("font").value_or("");
    style.size = readPositive(element, "size").value_or(style.size);
    style.bold = element.flag("bold", false);
    style.italic = element.flag("italic", false);
    style.color = element.color("color", style.color);
    style.lineSpacing = element.number("linespacing", 0);
    if (auto align = element.text("align")) {
        if (*align == "left") {
            style.align = stage::Align::Left;
        } else if (*align == "center") {
            style.align = stage::Align::Center;
        } else if (*align == "right") {
            style.align = stage::Align::Right;
        } else {
            element.errorAt("align", "align=\"" + *align + "\" is not left, center or right");
        }
    }
}

// Only records the class name, as the class may be read later or come from another file. With
// required false a missing name is accepted and className stays empty, so a dotted path cannot go
// on through that child.
void noteClass(ElementReader& element, stage::ChildDef& def, ReadContext& context, bool required) {
    auto name = required ? std::optional(element.required("class")) : element.text("class");
    if (!name || name->empty()) return;
    def.className = *name;
    context.references.push_back({*name, element.file().name(), element.lineOf("class")});
}

/// Children of a clip, button or shape: only a hit box (and, for shapes, drawing).
void readInnerElements(ElementReader& element, stage::ChildDef& def, ReadContext& context, bool drawing) {
    forEachElement(context.file, context.diagnostics, element.node(), [&](pugi::xml_node inner) {
        std::string_view tag = inner.name();
        if (tag == "hitbox") {
            if (def.hitBox) {
                context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                          element.tag() + " already has a hit box");
            }
            // A second hit box is reported but still replaces the first; one that yields no box
            // leaves the earlier one in place.
            if (auto box = readHitBox(inner, context)) def.hitBox = box;
        } else if (drawing && isDrawingTag(tag)) {
            ElementReader shape(context.file, inner, context.diagnostics);
            readDrawing(shape, def.graphics);
        } else {
            context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                      "unknown element <" + std::string(tag) + "> in " + element.tag());
        }
    });
}

// artx and arty put the art's top-left corner elsewhere than the node's
// origin: a button drawn around its centre has artx = -width / 2.
void placeArt(ElementReader& element, std::initializer_list<stage::ArtRef*> arts) {
    double x = element.number("artx", 0), y = element.number("arty", 0);
    for (stage::ArtRef* art : arts) {
        art->x = x;
        art->y = y;
    }
}

void readClip(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    noteClass(element, def, context, true);
    readInnerElements(element, def, context, false);
}

void readButton(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    noteClass(element, def, context, false);
    auto width = readPositive(element, "width");
    auto height = readPositive(element, "height");
    // Only the up face is demanded. It also gives the button's size below when width or height is
    // left out.
    if (!element.has("up")) element.required("up");
    def.art = context.content.art(element, "up", width, height);
    def.overArt = context.content.art(element, "over", width, height);
    def.downArt = context.content.art(element, "down", width, height);
    // Has to follow the three art calls: each assigns a whole ArtRef and would replace an offset
    // set before it.
    placeArt(element, {&def.art, &def.overArt, &def.downArt});
    def.width = width.value_or(def.art.width);
    def.height = height.value_or(def.art.height);
    def.text = element.text("label").value_or("");
    def.tabIndex = element.integer("tabindex", -1);
    readStyle(element, def.style);
    readInnerElements(element, def, context, false);
}

void readText(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    def.width = requiredPositive(element, "width");
    def.height = requiredPositive(element, "height");
    readStyle(element, def.style);
    def.markup = element.flag("markup", false);
    def.input = element.flag("input", false);
    def.multiline = element.flag("multiline", false);
    def.masked = element.flag("masked", false);
    def.selectable = element.flag("selectable", false);
    def.background = element.flag("background", false);
    def.backgroundColor = element.color("backgroundcolor", def.backgroundColor);
    def.borderColor = element.color("bordercolor", def.borderColor);
    def.maxChars = element.integer("maxchars", 0);
    // A refused limit becomes 0, the same value as when the attribute is absent.
    if (def.maxChars < 0) {
        element.errorAt("maxchars", "maxchars must not be negative");
        def.maxChars = 0;
    }
    def.restrict = element.text("restrict").value_or("");
    def.tabIndex = element.integer("tabindex", -1);
    if (auto fit = element.text("fit")) {
        if (*fit == "shrink") def.shrinkToFit = true;
        else element.errorAt("fit", "fit must be \"shrink\"");
    }
    def.minSize = readPositive(element, "minsize").value_or(def.minSize);

    // An element child counts as inline text, and so does other content holding more than white
    // space. Plain line breaks must not count, or a text element that names a file and closes on
    // the next line would be reported.
    bool hasInline = false;
    for (pugi::xml_node child : element.node().children())
        if (child.type() == pugi::node_element ||
            std::string_view(child.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
            hasInline = true;
    if (element.has("file")) {
        // The file wins: both together are reported, but the inline words are not used. If the
        // file yields no text, def.text stays empty and does not fall back on them.
        if (hasInline) element.error("<text> has both a file and inline text");
        auto relative = *element.text("file");
        if (auto text = context.content.text(element, "file")) {
            def.text = *text;
            if (def.markup) checkMarkupFile(element, def.text, relative);
        }
    } else {
        def.text = inlineText(element, def.markup);
    }
}

void readCombo(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    def.width = requiredPositive(element, "width");
    def.height = requiredPositive(element, "height");
    readStyle(element, def.style);
    if (auto rows = element.integer("rows")) {
        if (*rows < 1) {
            element.errorAt("rows", "rows must be at least 1");
        } else {
            def.rowCount = *rows;
        }
    }
    // 0 marks a row height that was missing or refused, since readPositive does not accept 0 as a
    // value.
    def.listRowHeight = readPositive(element, "rowheight").value_or(0);
    forEachElement(context.file, context.diagnostics, element.node(), [&](pugi::xml_node inner) {
        if (std::string_view(inner.name()) != "item") {
            context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                      "unknown element <" + std::string(inner.name()) + "> in <combo>");
            return;
        }
        ElementReader item(context.file, inner, context.diagnostics);
        stage::ComboItem entry;
        entry.label = item.required("label", true);
        entry.data = item.text("data").value_or("");
        // Each item has a reader of its own and so its own finish; the combo's is called by
        // readChild.
        item.finish();
        def.items.push_back(std::move(entry));
    });
}

void readPicker(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    // The picker's swatch is square: its side goes into width and height.
    def.width = def.height = readPositive(element, "size").value_or(44);
    def.selectedColor = element.color("selected", 0x000000);
    if (auto palette = element.text("palette")) {
        // Entries are split at white space, and a bad one is skipped after its report while the
        // others are kept: "#FF0000 red #00FF00" gives two colours and one error.
        std::istringstream in(*palette);
        std::string entry;
        while (in >> entry) {
            if (auto color = parseColor(entry)) {
                def.palette.push_back(*color);
            } else {
                element.errorAt("palette", "palette entry '" + entry + "' is not a colour of the form #RRGGBB");
            }
        }
    }
    // Also reached when entries were written but all were refused. Without the attribute, an empty
    // palette is accepted.
    if (def.palette.empty() && element.has("palette")) element.errorAt("palette", "the palette is empty");
    forEachElement(context.file, context.diagnostics, element.node(), [&](pugi::xml_node inner) {
        context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                  "unknown element <" + std::string(inner.name()) + "> in <picker>");
    });
}

void readShape(ElementReader& element, stage::ChildDef& def, ReadContext& context) {
    auto width = readPositive(element, "width");
    auto height = readPositive(element, "height");
    bool hasArt = element.has("art");
    def.art = context.content.art(element, "art", width, height);
    placeArt(element, {&def.art});
    if (!hasArt && (width || height))
        element.error("width and height of a <shape> size its art, and it has none");
    readInnerElements(element, def, context, true);
    // Has to follow readInnerElements, which fills graphics and hitBox; any earlier, a shape made
    // only of drawing would be reported as empty.
    if (!hasArt && def.graphics.empty() && !def.hitBox)
        element.error("<shape> has no art, drawing or hit box");
}

}  // namespace

// The last branch of readChild takes whatever remains of these tags to be a shape, so a tag added
// here needs its own branch there.
bool isChildTag(std::string_view tag) {
    return tag == "clip" || tag == "button" || tag == "text" || tag == "combo" || tag == "picker" ||
           tag == "shape";
}

std::optional<stage::ChildDef> readChild(pugi::xml_node node, int classFrames, ReadContext& context) {
    std::string_view tag = node.name();
    // Returns before any reader is made, so nothing is reported here and the caller decides what
    // an unknown tag means.
    if (!isChildTag(tag)) return std::nullopt;
    ElementReader element(context.file, node, context.diagnostics);
    stage::ChildDef def;
    readPlacement(element, def, classFrames);
    if (tag == "clip") {
        def.kind = stage::Kind::Clip;
        readClip(element, def, context);
    } else if (tag == "button") {
        def.kind = stage::Kind::Button;
        readButton(element, def, context);
    } else if (tag == "text") {
        def.kind = stage::Kind::Text;
        readText(element, def, context);
    } else if (tag == "combo") {
        def.kind = stage::Kind::Combo;
        readCombo(element, def, context);
    } else if (tag == "picker") {
        def.kind = stage::Kind::Picker;
        readPicker(element, def, context);
    } else {
        def.kind = stage::Kind::Shape;
        readShape(element, def, context);
    }
    element.finish();
    return def;
}

std::optional<stage::Rect> readHitBox(pugi::xml_node node, ReadContext& context) {
    ElementReader element(context.file, node, context.diagnostics);
    stage::Rect box;
    box.x = element.number("x", 0);
    box.y = element.number("y", 0);
    box.width = requiredPositive(element, "width");
    box.height = requiredPositive(element, "height");
    forEachElement(context.file, context.diagnostics, node, [&](pugi::xml_node inner) {
        context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                  "unknown element <" + std::string(inner.name()) + "> in <hitbox>");
    });
    element.finish();
    // A width or height that was missing or refused is 0 here. An empty box is not handed on, so
    // the caller keeps the hit box it had, if any.
    if (box.empty()) return std::nullopt;
    return box;
}

}  // namespace loader
