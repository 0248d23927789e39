/*
 * Keeps one fixed table that ties each kind of node to its name and its factory function, and
 * searches it from the start by kind or by name. Library::make finds the factory here.
 */
#include "stage/kinds.h"

#include <array>
#include <stdexcept>

#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace stage {

namespace {

// One line per kind.
const std::array<KindEntry, 6> registered{{
    {Kind::Clip, "clip", &Clip::make},
    {Kind::Button, "button", &Button::make},
    {Kind::Text, "text", &TextField::make},
    {Kind::Combo, "combo", &ComboBox::make},
    {Kind::Picker, "picker", &ColorPicker::make},
    {Kind::Shape, "shape", &Shape::make},
}};

}  // namespace

const KindEntry& kindEntry(Kind kind) {
    for (const KindEntry& e : registered)
        if (e.kind == kind) return e;
    // Thrown for a kind missing from the table, whereas kindNamed answers an unknown name with
    // null.
    throw std::logic_error("a kind of node with no entry in stage/kinds.cpp");
}

const KindEntry* kindNamed(std::string_view name) {
    for (const KindEntry& e : registered)
        if (name == e.name) return &e;
    return nullptr;
}

const char* kindName(Kind kind) { return kindEntry(kind).name; }

}  // namespace stage
