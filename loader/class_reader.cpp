/*
 * Builds a stage::ClassDef from one class element. readClass reads the attributes first, because
 * labels and children are checked against the frame count, then takes the inner elements in
 * written order. The check for overlapping names comes last, when all the children are known.
 * Faults go to the diagnostics, and the definition is returned whatever was found.
 */
#include "loader/class_reader.h"

#include <map>

#include "loader/child_reader.h"
#include "loader/frame_span.h"

namespace loader {

namespace {

// Where a label or anchor name was first accepted, for the report on a second use.
struct Where {
    std::string file;
    int line = 0;
};

// Stores a label only if it has a name, a frame inside the class and no accepted namesake, so the
// first of two equal names stays.
void readLabel(ElementReader& element, stage::ClassDef& def, std::map<std::string, Where>& seen) {
    std::string name = element.required("name");
    std::optional<int> frame;
    if (element.has("frame")) {
        frame = element.integer("frame");
    } else {
        element.required("frame");
    }
    element.finish();
    if (name.empty() || !frame) return;
    if (auto it = seen.find(name); it != seen.end()) {
        element.errorAt("name", "label '" + name + "' is already defined at line " + std::to_string(it->second.line));
        return;
    }
    if (*frame < 1 || *frame > def.frames) {
        element.errorAt("frame", "label '" + name + "' is on frame " + std::to_string(*frame) +
                                     ", outside the class's frames 1-" + std::to_string(def.frames));
        return;
    }
    // Noted only once the label is accepted, so one refused for its frame leaves the name free for
    // a later label.
    seen[name] = {element.file().name(), element.line()};
    def.labels[name] = *frame;
}

void readAnchor(ElementReader& element, stage::ClassDef& def, std::map<std::string, Where>& seen) {
    std::string name = element.required("name");
    double x = element.requiredNumber("x");
    double y = element.requiredNumber("y");
    element.finish();
    if (name.empty()) return;
    if (auto it = seen.find(name); it != seen.end()) {
        element.errorAt("name", "anchor '" + name + "' is already defined at line " + std::to_string(it->second.line));
        return;
    }
    seen[name] = {element.file().name(), element.line()};
    def.anchors[name] = {x, y};
}

/// Two children may share an instance name only on frames that never meet,
/// or code looking the name up could not tell which one it gets.
void checkNameOverlaps(const stage::ClassDef& def, Diagnostics& diagnostics) {
    for (std::size_t j = 0; j < def.children.size(); ++j) {
        const stage::ChildDef& later = def.children[j];
        if (later.name.empty()) continue;
        for (std::size_t i = 0; i < j; ++i) {
            const stage::ChildDef& earlier = def.children[i];
            if (earlier.name != later.name) continue;
            // Two spans meet when each starts no later than the other ends: 1-5 and 5-9 share
            // frame 5, while 1-4 and 5-9 do not meet.
            if (earlier.firstFrame <= later.lastFrame && later.firstFrame <= earlier.lastFrame) {
                diagnostics.error(later.file, later.line,
                                  "instance name '" + later.name + "' is already used on frames " +
                                      describeSpan(earlier.firstFrame, earlier.lastFrame) + " by line " +
                                      std::to_string(earlier.line));
                // One report per later child: a name used three times on the same frames gives two
                // errors, not three.
                break;
            }
        }
    }
}

}  // namespace

stage::ClassDef readClass(pugi::xml_node node, ReadContext& context) {
    ElementReader element(context.file, node, context.diagnostics);
    stage::ClassDef def;
    def.file = context.file.name();
    def.line = element.line();
    def.name = element.required("name");
    // A refused count leaves def.frames at its default, and labels and children are then checked
    // against that.
    if (auto frames = element.integer("frames")) {
        if (*frames < 1) {
            element.errorAt("frames", "a class needs at least 1 frame");
        } else {
            def.frames = *frames;
        }
    }
    def.autoplay = element.flag("autoplay", true);
    def.mouseChildren = element.flag("mousechildren", true);
    element.finish();

    // Two maps, so a label and an anchor may share a name.
    std::map<std::string, Where> labels, anchors;
    forEachElement(context.file, context.diagnostics, node, [&](pugi::xml_node inner) {
        std::string_view tag = inner.name();
        if (tag == "label") {
            ElementReader label(context.file, inner, context.diagnostics);
            readLabel(label, def, labels);
        } else if (tag == "anchor") {
            ElementReader anchor(context.file, inner, context.diagnostics);
            readAnchor(anchor, def, anchors);
        } else if (tag == "hitbox") {
            if (def.hitBox)
                context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                          "<class> already has a hit box");
            if (auto box = readHitBox(inner, context)) def.hitBox = box;
        } else if (auto child = readChild(inner, def.frames, context)) {
            // readChild gives nullopt only for a tag that is no child kind, so a child with faults
            // is still kept and takes part in the overlap check.
            def.children.push_back(std::move(*child));
        } else {
            context.diagnostics.error(context.file.name(), context.file.lineOf(inner),
                                      "unknown element <" + std::string(tag) + "> in <class>");
        }
    });
    checkNameOverlaps(def, context.diagnostics);
    return def;
}

}  // namespace loader
