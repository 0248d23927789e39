// The clip library as data: what the layout files describe and the stage
// instantiates. The loader fills these from the layout; tests build them
// by hand.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "stage/geometry.h"
#include "stage/graphics.h"

namespace stage {

enum class Kind { Clip, Button, Text, Combo, Picker, Shape };

const char* kindName(Kind kind);

/// A picture drawn from an SVG file, placed with its top-left corner at
/// (x, y) of its node and drawn at width × height.
struct ArtRef {
    std::string file;  ///< path of the SVG file, as the renderer will open it
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool present() const { return !file.empty(); }
    Rect box() const { return {x, y, width, height}; }
};

enum class Align { Left, Center, Right };

struct TextStyle {
    std::string font;      ///< family; empty means the app's font
    double size = 18;      ///< pixels
    bool bold = false;
    bool italic = false;
    std::uint32_t color = 0x000000;
    Align align = Align::Left;
    double lineSpacing = 0;  ///< extra pixels between lines
};

struct ComboItem {
    std::string label;
    std::string data;
};

/// One child of a clip class, present on frames firstFrame..lastFrame.
struct ChildDef {
    Kind kind = Kind::Shape;
    std::string name;       ///< instance name; may be empty for pure art
    std::string className;  ///< for clips and buttons: the class that gives its content
    int firstFrame = 1;
    int lastFrame = INT_MAX;

    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<bool> mouseEnabled;
    std::optional<bool> handCursor;

    // Shapes: art and/or vector drawing. Buttons: `art` is the up look.
    ArtRef art;
    std::vector<GraphicsCommand> graphics;
    std::optional<Rect> hitBox;  ///< a declared hit area in the node's coordinates

    // Buttons.
    ArtRef overArt;
    ArtRef downArt;

    // Text fields, and the label of buttons and combo boxes.
    double width = 0, height = 0;
    TextStyle style;
    std::string text;
    bool markup = false;
    bool input = false;
    bool multiline = false;
    bool masked = false;
    bool selectable = false;
    bool background = false;  ///< draw a box behind the text (input fields)
    std::uint32_t backgroundColor = 0xFFFFFF;
    std::uint32_t borderColor = 0x7A8AA0;
    int maxChars = 0;
    std::string restrict;  ///< characters an input field accepts; empty accepts all
    bool shrinkToFit = false;  ///< text fields: fit="shrink"
    double minSize = 16;       ///< text fields: the smallest size fit="shrink" draws
    int tabIndex = -1;

    // Combo boxes.
    std::vector<ComboItem> items;
    int rowCount = 5;
    double listRowHeight = 0;  ///< combo boxes: the open list's row height (0: the box's)

    // Colour pickers.
    std::vector<std::uint32_t> palette;
    std::uint32_t selectedColor = 0x000000;

    // Where it was read, for messages.
    std::string file;
    int line = 0;
};

/// A clip class: its frames, labels, children and named anchors.
struct ClassDef {
    std::string name;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<ChildDef> children;  ///< in depth order, bottom first
    std::map<std::string, Point> anchors;
    std::optional<Rect> hitBox;
    bool autoplay = true;  ///< a new instance plays from frame 1
    bool mouseChildren = true;

    std::string file;
    int line = 0;

    /// The frame of a label, or 0.
    int frameOf(const std::string& label) const {
        auto it = labels.find(label);
        return it == labels.end() ? 0 : it->second;
    }
};

}  // namespace stage
